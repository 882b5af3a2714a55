#pragma once
// The texts a status answer's number fields gave, kept with the bytes they
// were made from. At rest the controller repeats the same fields answer
// after answer, about 75 times a second; a field whose bytes are unchanged,
// written in an unchanged format, shows the text it showed, so reading the
// number, rounding it and writing its digits again is left out.
#include "link/result_formats.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>

// Everything the kept texts depend on besides their own bytes.
struct status_text_format {
    std::optional<torque_text_format> torque; // none: nothing is kept
    QString unit_string, angle_unit_string, speed_unit_string;
    int extern_unit_t_selected = 0;
    int extern_unit_f_selected = 0;

    bool operator==(const status_text_format &o) const
    {
        return torque == o.torque && unit_string == o.unit_string &&
               angle_unit_string == o.angle_unit_string && speed_unit_string == o.speed_unit_string &&
               extern_unit_t_selected == o.extern_unit_t_selected &&
               extern_unit_f_selected == o.extern_unit_f_selected;
    }
};

class status_texts {
public:
    // Slots 0..41 hold the result panel's labels of the same numbers.
    enum slot : size_t {
        motor_status = 42,
        ad_average,
        voltage,
        temperature,
        magnet,
        proximity,
        error_rate,
        slot_count
    };

    // Every kept text is forgotten when the format is not the last answer's,
    // or has no torque format (then nothing is kept at all).
    void use_format(const status_text_format &format)
    {
        if (format == format_ && keeping_)
            return;
        format_ = format;
        keeping_ = format.torque.has_value();
        for (kept &k : kept_)
            k.valid = false;
    }

    // The text kept in slot i when it was made from these bytes; else null.
    const QString *find(size_t i, QByteArrayView bytes) const
    {
        const kept &k = kept_[i];
        // A field past a short answer's end is an empty view without data:
        // compared and copied as views, never handed to memcmp or memcpy.
        if (!k.valid || QByteArrayView(k.bytes, k.size) != bytes)
            return nullptr;
        return &k.text;
    }
    // Keeps a text made from these bytes in slot i.
    void keep(size_t i, QByteArrayView bytes, const QString &text)
    {
        kept &k = kept_[i];
        k.valid = keeping_ && bytes.size() <= qsizetype(sizeof k.bytes);
        if (!k.valid)
            return;
        k.size = bytes.size();
        std::copy_n(bytes.data(), k.size, k.bytes);
        k.text = text;
    }
    // The text of slot i for these bytes: the kept one, or make()'s, kept.
    template <class Make> QString text(size_t i, QByteArrayView bytes, Make &&make)
    {
        if (const QString *t = find(i, bytes))
            return *t;
        QString made = make();
        keep(i, bytes, made);
        return made;
    }
    void forget(size_t i) { kept_[i].valid = false; }

private:
    struct kept {
        bool valid = false;
        qsizetype size = 0;
        char bytes[24];
        QString text;
    };
    std::array<kept, slot_count> kept_{};
    status_text_format format_;
    bool keeping_ = false;
};
