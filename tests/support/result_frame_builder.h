#pragma once
// Builds status answers and result frames field by field at their frame
// positions (counting from 1 at the start byte), for the result tests.
#include <QByteArray>

#include <string>

class frame_builder {
public:
    // A frame of `length` characters: start byte, blanks, end byte.
    frame_builder(char start, char end, int length) : bytes_(length, ' ')
    {
        bytes_[0] = start;
        bytes_[length - 1] = end;
    }
    // Text placed at pos; a number is right-aligned in width.
    frame_builder &put(int pos, const QByteArray &text)
    {
        for (int i = 0; i < text.size() && pos - 1 + i < bytes_.size() - 1; ++i)
            bytes_[pos - 1 + i] = text[i];
        return *this;
    }
    frame_builder &num(int pos, int width, const QByteArray &text)
    {
        return put(pos, QByteArray(std::max<qsizetype>(0, width - text.size()), ' ') + text);
    }
    frame_builder &hex(int pos, int width, unsigned value)
    {
        return put(pos, QByteArray::number(value, 16).toUpper().rightJustified(width, '0'));
    }
    QByteArray bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// A status answer "RR" with every hex field 0.
inline frame_builder status_answer(int length = 83)
{
    frame_builder f('\x02', '\x03', length);
    f.put(2, "RR");
    for (int pos : {4, 8, 12, 16})
        f.hex(pos, 4, 0);
    f.hex(69, 8, 0).hex(77, 2, 0).hex(79, 4, 0);
    return f;
}

// A result frame 'A' of the given length with hex fields 0.
inline frame_builder result_frame(int length)
{
    frame_builder f('\x0E', '\x0F', length);
    f.put(2, "A");
    for (int pos : {15, 19, 23})
        f.hex(pos, 4, 0);
    return f;
}
