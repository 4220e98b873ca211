#pragma once
// symboltoglyphxref: the symbol of one key position.
#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>
