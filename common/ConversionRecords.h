#pragma once
// threadconvsettings: the settings of a conversion.
#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>
