#pragma once
// What the layout tests share with their entry point (x11_layout_main.cpp).
class X11Desktop;

// The X desktop the tests' windows run on.
X11Desktop &x11Desktop();
