#pragma once
// The indexed run-time texts (messages, questions, column and axis titles,
// result and error texts) and the step-parameter group captions per step
// type. Language files replace entries; the English defaults are set once
// when the main window is first shown.
#include <QString>

#include <array>

class MessageTable {
public:
    static constexpr int count = 901;

    // An index outside 0..900 reads as the empty text.
    const QString &operator[](int index) const;
    // An index outside 0..900 is never written.
    void set(int index, const QString &text);
    // Entries 0..500 emptied, then every English default assigned; entries
    // above 500 without a default keep what they hold.
    void setDefaults();

private:
    std::array<QString, count> m_texts;
};

// Caption of the group box of step parameter p when the step's type is t.
class GbHeaders {
public:
    static constexpr int step_types = 9; // step types 0..8
    static constexpr int params = 256;

    const QString &at(int step_type, int param) const;
    void set(int step_type, int param, const QString &text);

private:
    std::array<std::array<QString, params>, step_types> m_texts;
};
