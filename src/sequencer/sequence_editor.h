#pragma once
// What the I/O box link needs from the sequence editor.
class SequenceEditor {
public:
    virtual ~SequenceEditor() = default;

    // After every box status that carried the arm angle: the learn buttons
    // follow the active arm (only while the editor is visible).
    virtual void showlefty() = 0;
};
