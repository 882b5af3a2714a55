#pragma once
// One receive buffer of the controller link: the bytes the transports
// appended and the splitter has not cut off yet, and how far the splitter
// has already looked into them.
#include <QByteArray>

class ReceiveBuffer {
public:
    ReceiveBuffer() = default;
    ReceiveBuffer(const QByteArray &bytes) : bytes_(bytes) {}

    // Appending keeps what the splitter already looked at; any other change
    // makes it look at everything again.
    ReceiveBuffer &operator=(const QByteArray &bytes)
    {
        bytes_ = bytes;
        scanned_ = 0;
        return *this;
    }
    ReceiveBuffer &operator+=(const QByteArray &bytes)
    {
        bytes_ += bytes;
        return *this;
    }
    void append(const QByteArray &bytes) { bytes_.append(bytes); }
    void clear()
    {
        bytes_.clear();
        scanned_ = 0;
    }

    const QByteArray &bytes() const { return bytes_; }
    operator const QByteArray &() const { return bytes_; }
    bool isEmpty() const { return bytes_.isEmpty(); }
    qsizetype size() const { return bytes_.size(); }
    bool operator==(const QByteArray &other) const { return bytes_ == other; }

    // The splitter's side: takes the bytes out and puts the rest back.
    qsizetype scanned() const { return scanned_; }
    QByteArray take()
    {
        QByteArray out;
        out.swap(bytes_);
        scanned_ = 0;
        return out;
    }
    // rest goes in front of whatever arrived meanwhile; its first scanned
    // bytes need no second look.
    void put_back(QByteArray rest, qsizetype scanned)
    {
        rest.append(bytes_);
        bytes_.swap(rest);
        scanned_ = scanned;
    }

private:
    QByteArray bytes_;
    qsizetype scanned_ = 0;
};
