#pragma once
// printout: the definition of the chart document.
#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>
