/*
 * Framed commands pass first in, first out through a 256-slot ring that holds at most 255, one
 * slot staying empty so that equal positions mean empty. Any further commands wait in a deque, and
 * each take refills the freed slot from the deque's front.
 */
#include "link/command_ring.h"

void CommandRing::add(const QByteArray &framed)
{
    // Once anything has overflowed, a new command queues behind it even if the ring has room, or
    // the order would break.
    if (ring_full() || !overflow.empty()) {
        overflow.push_back(framed);
        return;
    }
    dataset_out_buffer[dataset_out_write_pointer] = framed;
    dataset_out_write_pointer = (dataset_out_write_pointer + 1) % SIZE;
}

QByteArray CommandRing::take()
{
    if (dataset_out_read_pointer == dataset_out_write_pointer)
        return QByteArray();
    QByteArray out = std::move(dataset_out_buffer[dataset_out_read_pointer]);
    dataset_out_buffer[dataset_out_read_pointer].clear();
    dataset_out_read_pointer = (dataset_out_read_pointer + 1) % SIZE;
    if (!overflow.empty()) {
        dataset_out_buffer[dataset_out_write_pointer] = std::move(overflow.front());
        overflow.pop_front();
        dataset_out_write_pointer = (dataset_out_write_pointer + 1) % SIZE;
    }
    return out;
}

void CommandRing::clear()
{
    for (auto &slot : dataset_out_buffer)
        slot.clear();
    overflow.clear();
    dataset_out_write_pointer = 0;
    dataset_out_read_pointer = 0;
}

int CommandRing::waiting() const
{
    return (dataset_out_write_pointer - dataset_out_read_pointer + SIZE) % SIZE + int(overflow.size());
}
