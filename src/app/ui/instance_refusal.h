#pragma once
// A second start of a running instance is refused with a word: on the error
// output, and in a box for a start from the desktop.
class InstanceLock;

void show_instance_refusal(const InstanceLock &lock);
