#pragma once
// pagesizedata: the paper of the PDF document.
#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>
