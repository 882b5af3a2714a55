#pragma once
// Whether a debugger is attached to this process.
bool underDebugger();
