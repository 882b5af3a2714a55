#pragma once
// The text of one output part of a workbook, appended piece by piece. It is
// held in memory while small; once large it moves to a nameless file beside
// the output, so a sheet of a long table never sits whole in memory.
#include <QString>

#include <cstdio>
#include <string>

namespace report {

class PartText {
public:
    // folder: where a large text goes (the output's folder); output: the
    // output file's name, for messages.
    PartText(const QString &folder, const QString &output);
    PartText(const PartText &) = delete;
    PartText &operator=(const PartText &) = delete;
    ~PartText();

    // Where the next piece is appended.
    std::string &buffer() { return buffer_; }
    // Between pieces: once the buffered text is large, moves it to the file.
    // Throws Failure when the file cannot be made or written.
    void spillWhenLarge();
    // After the last piece: the rest goes to the file when the text is there.
    void finish();

    bool inFile() const { return file_ != nullptr; }
    unsigned long long size() const { return inFile() ? written_ : buffer_.size(); }
    // The whole text while it is held in memory.
    const std::string &text() const { return buffer_; }
    // The file that holds the whole text, at its end; release() hands it
    // over to whoever closes it then.
    std::FILE *file() const { return file_; }
    void release() { file_ = nullptr; }

    // A text of more than this many bytes goes to a file.
    static constexpr size_t kLarge = size_t(1) << 20;

private:
    void spill();
    [[noreturn]] void fail(int error) const;

    QString folder_, output_;
    std::string buffer_;
    std::FILE *file_ = nullptr;
    unsigned long long written_ = 0;
};

} // namespace report
