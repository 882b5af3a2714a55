#pragma once
// The owner of the access level: it keeps the last text entered in the PIN
// dialog and recomputes the level from it whenever asked, applying it to
// the controls the level drives.
#include "app/access_level.h"
#include "app/access_rules.h"

class PasswordAccess : public AccessLevel {
public:
    // The main window's side: what the decision reads, and its controls.
    class Controls {
    public:
        virtual ~Controls() = default;
        virtual AccessInputs access_inputs() const = 0; // everything but the text
        virtual void apply_access(const AccessDecision &decision) = 0;
    };

    explicit PasswordAccess(Controls &controls) : m_controls(controls) {}

    int supervisor() const override { return m_supervisor; }
    // The PIN dialog's OK: the text is kept and the level recomputed.
    void enter_password(const QString &text);
    const QString &password() const { return m_password; }
    // Recomputes the level from the kept text and applies it.
    void check_password() override;

private:
    Controls &m_controls;
    QString m_password;
    int m_supervisor = 0;
};
