#pragma once
// The unit buttons left of the pages.
#include <array>

class QToolButton;
class QWidget;

struct ParamControls {
    QWidget *Panel8 = nullptr;
    std::array<QToolButton *, 9> btnPhysUnit{}; // 1..8
};
