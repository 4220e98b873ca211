#pragma once
// The chart model records of the main window.
#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>
