/*
 * Keeps the PIN dialog's text and turns it, with the controls' other inputs, into the supervisor
 * level applied back to them.
 */
#include "app/password_access.h"

void PasswordAccess::enter_password(const QString &text)
{
    m_password = text;
    check_password();
}

void PasswordAccess::check_password()
{
    AccessInputs in = m_controls.access_inputs();
    in.text = m_password;
    // The leading :: calls the free rule function, not this member of the same name.
    const AccessDecision d = ::check_password(in);
    m_supervisor = d.supervisor;
    m_controls.apply_access(d);
}
