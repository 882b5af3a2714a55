#pragma once
// The ring of framed commands waiting for the transmitter.
#include <QByteArray>

#include <array>
#include <deque>

class CommandRing {
public:
    static constexpr int SIZE = 256;

    // Appends a framed command. A full ring (255 waiting) keeps further
    // commands in order behind it instead of overwriting the oldest one.
    void add(const QByteArray &framed);
    // Next framed command, or the empty string when nothing waits.
    QByteArray take();
    // Both positions 0, every waiting command dropped.
    void clear();
    bool empty() const { return dataset_out_read_pointer == dataset_out_write_pointer && overflow.empty(); }
    int waiting() const;

    std::array<QByteArray, SIZE> dataset_out_buffer;
    int dataset_out_write_pointer = 0;
    int dataset_out_read_pointer = 0;

private:
    bool ring_full() const { return (dataset_out_write_pointer + 1) % SIZE == dataset_out_read_pointer; }
    std::deque<QByteArray> overflow;
};
