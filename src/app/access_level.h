#pragma once
// The access level: one owner computes it, every part asks it here.
class AccessLevel {
public:
    virtual ~AccessLevel() = default;

    // 0 at start; 1 parameter password, 2 code, 3 service code or PIN.
    virtual int supervisor() const = 0;
    // Recomputes supervisor from the last entered text and switches the
    // controls it unlocks: after a PIN entry, at the end of every parameter
    // load, at every disconnect and after the settings dialog.
    virtual void check_password() = 0;
};
