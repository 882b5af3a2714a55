#pragma once
// The link at rest reduced to its rhythm, for the floor the benchmarks
// measure the program against: commands framed by the link's own framing,
// sent in turn, each on the tick after the previous answer came in; the
// answers are read and dropped, nothing is parsed.
#include "link/frames.h"

#include <QByteArrayList>
#include <QObject>
#include <QTcpSocket>

#include <sys/socket.h>

#include <initializer_list>

namespace bench {

class RestPoll {
public:
    RestPoll(QTcpSocket &socket, std::initializer_list<const char *> commands) : socket_(socket)
    {
        for (const char *c : commands)
            commands_ << frames::frame_command(c);
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { read_answers(); });
    }

    // The 5 ms tick's share of the link, as the transmitter steps: send
    // when idle; once an answer has come in, idle again for the next tick.
    void tick()
    {
        if (!waiting_) {
            const QByteArray &c = commands_[next_];
            next_ = (next_ + 1) % commands_.size();
            // One send() straight to the kernel, as the link does it.
            ::send(int(socket_.socketDescriptor()), c.constData(), size_t(c.size()),
                   MSG_NOSIGNAL | MSG_DONTWAIT);
            waiting_ = true;
            answered_ = false;
        } else if (answered_) {
            waiting_ = false;
            ++exchanges;
        }
    }

    long exchanges = 0;

private:
    // Everything the kernel holds, into one buffer kept for the run; an
    // answer is in when a read ends with its end byte.
    void read_answers()
    {
        qint64 n = 0;
        while ((n = socket_.read(buffer_, sizeof buffer_)) > 0)
            answered_ = answered_ || buffer_[n - 1] == frames::ETX;
    }

    QTcpSocket &socket_;
    QByteArrayList commands_;
    qsizetype next_ = 0;
    char buffer_[8192];
    bool waiting_ = false;
    bool answered_ = false;
};

} // namespace bench
