#pragma once
// Lines of the daily result log as the main program writes them (39 fields,
// each closed by ';', CR LF), field by field, for the converter's tests.
#include <QByteArray>
#include <QList>

class log_line {
public:
    // A result of 2024-05-17 at 09:30 and that second: part "Name", batch
    // "Batch", program P1, step 2, in Nm, with a whole number in each step
    // field and targets 1.50 and 2.50.
    explicit log_line(int second = 1)
    {
        f_ << "2024-05-17  09:30:" + QByteArray::number(second).rightJustified(2, '0') << "SN0000000042"
           << QByteArray().leftJustified(40, ' ') << QByteArray("Name").leftJustified(40, ' ')
           << QByteArray("Batch").leftJustified(40, ' ') << QByteArray().leftJustified(40, ' ') << "   P1"
           << "    1"
           << "    2"
           << "        Nm" << QByteArray("0").rightJustified(15, ' ')
           << QByteArray("90.0").rightJustified(15, ' ') << QByteArray("0.8").rightJustified(15, ' ');
        for (int k = 0; k < 24; ++k)
            f_ << QByteArray::number(k).rightJustified(15, ' ');
        f_ << "1.50"
           << "2.50";
    }
    // Field n (from 1) as it stands.
    log_line &field(int n, const QByteArray &text)
    {
        f_[n - 1] = text;
        return *this;
    }
    log_line &partno(const QByteArray &text) { return field(3, text.leftJustified(40, ' ')); }
    log_line &result(int code) { return field(8, QByteArray::number(code).rightJustified(5, ' ')); }
    log_line &torque(const QByteArray &text) { return field(11, text.rightJustified(15, ' ')); }
    // The fields joined, each closed by ';', without the line end.
    QByteArray text() const { return f_.join(';') + ';'; }
    QByteArray bytes() const { return text() + "\r\n"; }

private:
    QList<QByteArray> f_;
};
