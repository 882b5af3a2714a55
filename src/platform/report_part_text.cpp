#include "platform/report_part_text.h"

#include "platform/report_parts.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace report {

PartText::PartText(const QString &folder, const QString &output) : folder_(folder), output_(output) {}

PartText::~PartText()
{
    if (file_)
        std::fclose(file_);
}

void PartText::spillWhenLarge()
{
    if (buffer_.size() > kLarge)
        spill();
}

void PartText::finish()
{
    if (file_ && !buffer_.empty())
        spill();
    if (file_ && std::fflush(file_) != 0)
        fail(errno);
}

void PartText::spill()
{
    if (!file_) {
        // Beside the output, where the whole workbook is written anyway; the
        // name goes at once, so nothing is left behind whatever happens.
        QByteArray name = QFile::encodeName(folder_ + QStringLiteral("/.") + QFileInfo(output_).fileName() +
                                            QStringLiteral(".part.XXXXXX"));
        int fd = mkstemp(name.data());
        if (fd < 0)
            fail(errno);
        unlink(name.constData());
        file_ = fdopen(fd, "w+b");
        if (!file_) {
            int error = errno;
            close(fd);
            fail(error);
        }
    }
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
        fail(errno);
    written_ += buffer_.size();
    buffer_.clear(); // keeps its capacity for the next pieces
}

void PartText::fail(int error) const
{
    throw Failure{QStringLiteral("The output file \"%1\" cannot be written: %2")
                      .arg(output_, QString::fromLocal8Bit(std::strerror(error)))};
}

} // namespace report
