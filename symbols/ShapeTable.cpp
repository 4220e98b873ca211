#include "symbols/ShapeTable.h"
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The programs the catalogue writes out in full, in its own notation.
struct WrittenShape {
    int shape;
    const char* program;
};

const WrittenShape writtenShapes[] = {
    {17, "line (4,10)-(16,10)"},   // horizontal bar
    {18, "line (10,4)-(10,16)"},   // vertical bar
    {78, "line (10,10)-(10,16); + 17"},   // T: bar with a stem downwards
    {0, "line (10,4)-(10,10); + 78"},   // upright cross
    {196, "line (4,10)-(16,10); line (10,10)-(10,4)"},   // bar with a stem upwards
    {197, "line (10,4)-(10,16); line (10,10)-(4,10)"},   // upright with a stem to the left
    {198, "line (10,4)-(10,16); line (10,10)-(16,10)"},   // upright with a stem to the right
    {6, "line (4,4)-(16,16)"},   // falling diagonal
    {16, "line (16,4)-(4,16) {s/5}"},   // heavy rising diagonal
    {3, "line (4,4)-(16,16); line (16,4)-(4,16)"},   // diagonal cross
    {192, "line (4,16)-(16,4); line (10,10)-(4,4)"},   // rising diagonal, branch to the upper left
    {193, "line (4,16)-(16,4); line (10,10)-(16,16)"},   // rising diagonal, branch to the lower right
    {194, "line (4,4)-(16,16); line (10,10)-(16,4)"},   // falling diagonal, branch to the upper right
    {195, "line (4,4)-(16,16); line (10,10)-(4,16)"},   // falling diagonal, branch to the lower left
    {11, "rect [4,4,16,16] hollow"},   // square outline
    {12, "line (4,10)-(16,10); + 11"},   // square halved across
    {13, "line (10,4)-(10,16); + 12"},   // square in four quarters
    {14, "rect [4,4,10,10] {entry}; + 13"},   // quarters, upper-left filled
    {15, "rect [10,10,16,16] {entry}; + 14"},   // quarters, upper-left and lower-right filled
    {19, "line (4,16)-(4,4)-(16,4)"},   // corner of the left and top sides
    {55, "line (4,4)-(4,16)-(16,16)-(16,4)"},   // square open at the top
    {161, "line (4,4)-(16,4)-(16,16)-(4,16)"},   // square open at the left
    {162, "line (4,16)-(4,4)-(16,4)-(16,16)"},   // square open at the bottom
    {163, "line (16,16)-(4,16)-(4,4)-(16,4)"},   // square open at the right
    {1, "ellipse [4,4,16,16] {entry}"},   // disc
    {2, "ellipse [4,4,16,16] hollow"},   // ring
    {8, "pie [4,4,16,16] (10,0)>(0,10) {entry}; + 2"},   // ring, upper-left quarter filled
    {9, "pie [4,4,16,16] (10,20)>(20,10) {entry}; + 8"},   // ring, upper-left and lower-right quarters filled
    {10, "pie [4,4,16,16] (0,10)>(20,10) {entry}; ellipse [4,4,16,16] hollow"},   // ring, lower half filled
    {58, "ellipse [4,4,16,16] hollow; ellipse [8,8,12,12] hollow"},   // ring around a small ring
    {59, "ellipse [4,4,16,16] hollow; ellipse [8,8,12,12]"},   // ring around a small disc
    {56, "ellipse [6,4,14,10] hollow; ellipse [6,10,14,16] hollow"},   // two flat rings stacked, like an 8
    {57, "ellipse [6,4,14,10] hollow; ellipse [6,10,14,16]"},   // the same, lower one filled
    {164, "ellipse [6,4,14,10]; ellipse [6,10,14,16] hollow"},   // the same, upper one filled
    {165, "ellipse [6,4,14,10]; ellipse [6,10,14,16]"},   // both filled
    {166, "ellipse [4,6,10,14] hollow; ellipse [10,6,16,14] hollow"},   // two tall rings side by side
    {167, "ellipse [4,6,10,14]; ellipse [10,6,16,14] hollow"},   // the same, left one filled
    {168, "ellipse [4,6,10,14] hollow; ellipse [10,6,16,14]"},   // the same, right one filled
    {169, "ellipse [4,6,10,14]; ellipse [10,6,16,14]"},   // both filled
    {100, "ellipse [4,4,16,16] hollow {entry}; ellipse [5,5,9,9] {entry}; ellipse [11,5,15,9] {entry}; line (10,8)-(10,12); line (8,12)-(10,14)-(12,12)"},   // face: ring, two eyes, nose and mouth
    {24, "ellipse [4,12,8,16] {entry}"},   // one dot, lower left
    {25, "ellipse [12,12,16,16] {entry}; + 24"},   // two dots, lower corners
    {26, "ellipse [8,6,12,10] {entry}; ellipse [4,12,8,16] {entry}; ellipse [12,12,16,16] {entry}"},   // three dots, one above the middle and both lower corners
    {27, "ellipse [4,4,8,8] {entry}; ellipse [12,4,16,8] {entry}; + 25"},   // four corner dots
    {28, "ellipse [8,8,12,12] {entry}; + 27"},   // four corner dots and the centre dot
    {7, "ellipse [12,4,16,8] {entry}; ellipse [4,12,8,16] {entry}; + 6"},   // falling diagonal between two dots
    {43, "ellipse [8,12,12,16]; line (10,4)-(10,10)"},   // exclamation sign
    {134, "ellipse [8,4,12,8]; line (10,16)-(10,10)"},   // dot above a stem from the bottom
    {135, "ellipse [12,8,16,12]; line (4,10)-(10,10)"},   // dot right of a stem from the left
    {136, "ellipse [4,8,8,12]; line (16,10)-(10,10)"},   // dot left of a stem from the right
    {22, "polygon (4,16) (16,4) (4,4)"},   // half square, upper left, filled
    {23, "line (4,16)-(16,4); + 19"},   // half square, upper left, outline
    {107, "polygon (16,16) (4,4) (16,4)"},   // half square, upper right, filled
    {108, "line (4,4)-(16,4)-(16,16)-(4,4)"},   // half square, upper right, outline
    {109, "polygon (16,4) (16,16) (4,16)"},   // half square, lower right, filled
    {110, "line (16,4)-(16,16)-(4,16)-(16,4)"},   // half square, lower right, outline
    {111, "polygon (16,16) (4,16) (4,4)"},   // half square, lower left, filled
    {112, "line (16,16)-(4,16)-(4,4)-(16,16)"},   // half square, lower left, outline
    {4, "line (4,4)-(16,4); line (4,16)-(16,16); + 3"},   // hourglass: diagonal cross closed at top and bottom
    {5, "polygon (4,4) (10,10) (16,4); + 4"},   // hourglass, upper triangle filled
    {125, "line (16,4)-(4,4)-(8,10)-(4,16)-(16,16)-(12,10)-(16,4)"},   // waisted hourglass outline
    {126, "polygon (16,4) (4,4) (8,10) (4,16) (16,16) (12,10)"},   // waisted hourglass filled
    {124, "line (16,4)-(4,4)-(8,10)-(4,16)-(16,16)"},   // sigma
    {123, "line (4,4)-(16,4)-(12,10)-(16,16)-(4,16)"},   // sigma facing left
    {122, "line (4,4)-(4,16)-(10,12)-(16,16)-(16,4)"},   // W
    {35, "line (4,16)-(4,4)-(10,8)-(16,4)-(16,16)"},   // M
    {36, "line (4,16)-(10,12)-(16,16); + 35"},   // M closed by an inverted V at the bottom
    {37, "polygon (4,16) (4,4) (10,8) (16,4) (16,16) (10,12); + 36"},   // the same, filled
    {29, "line (6,8)-(10,4)-(14,8); + 18"},   // arrow up
    {30, "line (6,16)-(10,12)-(14,16); line (6,12)-(10,8)-(14,12); + 29"},   // arrow up with three heads
    {31, "line (6,8)-(10,4)-(14,8); line (10,4)-(10,16); line (6,12)-(10,16)-(14,12)"},   // double arrow up and down
    {101, "line (6,12)-(10,16)-(14,12); line (10,4)-(10,16)"},   // arrow down
    {102, "line (6,4)-(10,8)-(14,4); line (6,8)-(10,12)-(14,8); + 101"},   // arrow down with three heads
    {103, "line (12,6)-(16,10)-(12,14); line (4,10)-(16,10)"},   // arrow right
    {104, "line (4,6)-(8,10)-(4,14); line (8,6)-(12,10)-(8,14); + 103"},   // arrow right with three heads
    {105, "line (8,6)-(4,10)-(8,14); line (16,10)-(4,10)"},   // arrow left
    {106, "line (16,6)-(12,10)-(16,14); line (12,6)-(8,10)-(12,14); + 105"},   // arrow left with three heads
    {20, "line (4,10)-(4,4)-(10,4); line (4,4)-(16,16)"},   // diagonal arrow to the upper left, open head
    {21, "polygon (4,10) (10,4) (4,4); + 20"},   // the same, filled head
    {114, "line (16,10)-(16,4)-(10,4); line (16,4)-(4,16)"},   // diagonal arrow to the upper right, open head
    {113, "polygon (16,10) (10,4) (16,4); + 114"},   // the same, filled head
    {116, "line (4,10)-(4,16)-(10,16); line (4,16)-(16,4)"},   // diagonal arrow to the lower left, open head
    {115, "polygon (4,10) (10,16) (4,16); + 116"},   // the same, filled head
    {118, "line (16,10)-(16,16)-(10,16); line (16,16)-(4,4)"},   // diagonal arrow to the lower right, open head
    {117, "polygon (16,10) (10,16) (16,16); + 118"},   // the same, filled head
    {32, "line (4,4)-(16,4)-(4,16)"},   // figure seven
    {33, "line (4,16)-(16,16); + 32"},   // Z
    {34, "line (4,10)-(16,10); + 33"},   // Z with a middle bar
    {121, "line (16,4)-(4,4)-(16,16)"},   // figure seven mirrored
    {120, "line (16,16)-(4,16); + 121"},   // Z mirrored
    {119, "line (16,10)-(4,10); + 120"},   // mirrored Z with a middle bar
    {38, "line (4,16)-(10,16)-(10,4)-(4,4)"},   // narrow closing bracket in the left half
    {39, "line (4,4)-(10,4)-(10,16)"},   // narrow hook: top bar and down stroke
    {40, "line (4,10)-(10,10); + 39"},   // the hook with a bar to the left
    {41, "line (16,10)-(10,10); + 40"},   // the hook with a bar across
    {42, "line (10,16)-(16,16); + 41"},   // the same with a foot to the right
    {127, "line (16,16)-(10,16)-(10,4)-(16,4)"},   // narrow opening bracket in the right half
    {131, "line (16,4)-(10,4)-(10,16)"},   // gamma in the right half
    {130, "line (16,10)-(10,10); + 131"},   // F in the right half
    {132, "line (16,16)-(10,16)-(10,4)"},   // L in the right half
    {133, "line (4,16)-(10,16)-(10,4)"},   // mirrored L in the left half
    {128, "line (16,16)-(16,10)-(4,10)-(4,16)"},   // arch over the lower half
    {129, "line (16,4)-(16,10)-(4,10)-(4,4)"},   // cup under the upper half
    {86, "line (4,4)-(16,4); line (10,4)-(10,16); line (4,16)-(16,16)"},   // capital I
    {87, "line (4,10)-(16,10); + 86"},   // capital I with a middle bar
    {95, "line (10,4)-(10,16); line (4,16)-(16,16)"},   // inverted T
    {96, "line (10,10)-(16,16); + 95"},   // inverted T with a right strut
    {97, "polygon (10,10) (16,16) (10,16); line (10,4)-(10,16); line (4,16)-(16,16)"},   // the same with the strut's triangle filled
    {98, "line (10,10)-(4,16); + 96"},   // inverted T with both struts
    {99, "polygon (10,10) (4,16) (10,16); + 97"},   // inverted T with both triangles filled
    {64, "line (6,12)-(10,16)-(14,12)-(6,8)-(10,4)-(14,8)"},   // angular S
    {65, "line (10,4)-(10,16); + 64"},   // dollar sign
    {66, "polygon (6,8) (10,10) (10,4); + 65"},   // dollar sign, upper-left part filled
    {68, "polygon (10,16) (14,12) (10,10); + 66"},   // dollar sign, both parts filled
    {67, "line (16,4)-(4,16); + 68"},   // the same, struck through by the rising diagonal
    {69, "line (6,12)-(10,16)-(14,12); line (6,8)-(10,4)-(14,8)-(6,8); line (6,12)-(14,12)"},   // triangle up above triangle down
    {70, "line (14,12)-(6,8); + 69"},   // the two joined by a diagonal
    {71, "polygon (6,12) (10,16) (14,12); + 70"},   // the same, lower triangle filled
    {72, "polygon (6,8) (10,4) (12,8); + 71"},   // the same, upper triangle filled as far as (12,8)
    {73, "line (10,16)-(14,12)-(6,8)-(10,4)-(10,16)"},   // lightning closed by an upright
    {74, "polygon (10,16) (14,12) (10,10); + 73"},   // the same, lower part filled
    {75, "polygon (10,10) (6,8) (10,4); + 74"},   // the same, both parts filled
    {76, "line (10,16)-(14,12)-(6,8)-(10,4)-(10,16)-(6,12)-(10,10)"},   // lightning with a second barb
    {77, "polygon (10,16) (14,12) (10,10) (6,12); + 76"},   // the same, lower part filled
    {448, "line (16,4)-(4,4)-(4,16)-(16,16); line (16,10)-(4,10)"},   // E
    {449, "line (4,4)-(16,4)-(16,16)-(4,16); line (4,10)-(16,10)"},   // E facing left
    {450, "line (4,4)-(4,16)-(16,16)-(16,4); line (10,4)-(10,16)"},   // comb, open at the top
    {451, "line (4,16)-(4,4)-(16,4)-(16,16); line (10,16)-(10,4)"},   // comb, open at the bottom
    {452, "line (4,4)-(4,16); line (16,10)-(4,10)"},   // left bar with a middle arm to the right
    {453, "line (16,4)-(16,16); line (16,10)-(4,10)"},   // right bar with a middle arm to the left
    {454, "line (4,4)-(16,4); line (10,4)-(10,16)"},   // T
    {479, "polygon (4,4) (4,16) (16,4); line (4,16)-(16,16)-(16,4)"},   // top-left half filled
    {480, "polygon (4,16) (4,4) (16,16); line (4,4)-(16,4)-(16,16)"},   // bottom-left half filled
    {481, "polygon (16,16) (16,4) (4,16); line (16,4)-(4,4)-(4,16)"},   // bottom-right half filled
    {482, "polygon (16,4) (16,16) (4,4); line (16,16)-(4,16)-(4,4)"},   // top-right half filled
    {483, "polygon (16,4) (16,16) (4,4); line (10,10)-(4,16)"},   // arrow to the top-right corner
    {484, "polygon (16,16) (16,4) (4,16); line (10,10)-(4,4)"},   // arrow to the bottom-right corner
    {485, "polygon (4,16) (4,4) (16,16); line (10,10)-(16,4)"},   // arrow to the bottom-left corner
    {486, "polygon (4,4) (4,16) (16,4); line (10,10)-(16,16)"},   // arrow to the top-left corner
    {487, "line (12,4)-(4,4)-(4,12) {s/5}; line (4,4)-(16,16) {s/5}"},   // top-left
    {488, "line (12,16)-(4,16)-(4,8) {s/5}; line (4,16)-(16,4) {s/5}"},   // bottom-left
    {489, "line (8,16)-(16,16)-(16,8) {s/5}; line (16,16)-(4,4) {s/5}"},   // bottom-right
    {490, "line (8,4)-(16,4)-(16,12) {s/5}; line (16,4)-(4,16) {s/5}"},   // top-right
    {491, "line (4,12)-(10,4)-(16,12) {s/5}; line (10,4)-(10,16) {s/5}"},   // up
    {492, "line (4,8)-(10,16)-(16,8) {s/5}; line (10,16)-(10,4) {s/5}"},   // down
    {493, "line (8,4)-(16,10)-(8,16) {s/5}; line (16,10)-(4,10) {s/5}"},   // right
    {494, "line (12,4)-(4,10)-(12,16) {s/5}; line (16,10)-(4,10) {s/5}"},   // left
    {495, "line (4,4)-(8,10)-(4,16); line (10,4)-(10,16); line (16,4)-(12,10)-(16,16); line (8,10)-(12,10)"},   // upright Zhe: two chevrons facing a vertical stroke, joined by a bar
    {496, "line (4,4)-(10,8)-(16,4); line (4,10)-(16,10); line (4,16)-(10,12)-(16,16); line (10,8)-(10,12)"},   // the same lying on its side
    {525, "line (4,4)-(4,16); line (4,10)-(6,8)-(16,4); line (6,8)-(16,16)"},   // K whose arms meet right of the stem
    {544, "line (4,8)-(16,8); line (4,12)-(16,12)"},   // two horizontal lines
    {545, "line (8,4)-(8,16); line (12,4)-(12,16)"},   // two vertical lines
    {546, "line (14,4)-(4,14); line (16,6)-(6,16)"},   // two rising diagonals
    {547, "line (6,4)-(16,14); line (4,6)-(14,16)"},   // two falling diagonals
    {549, "line (4,4)-(4,16)-(16,16)"},   // corner, open to the top and right
    {550, "line (4,16)-(16,16)-(16,4)"},   // corner, open to the top and left
    {551, "line (16,16)-(16,4)-(4,4)"},   // corner, open to the bottom and left
    {552, "line (14,4)-(4,14); line (16,6)-(6,16); line (6,4)-(16,14); line (4,6)-(14,16)"},   // the rising and the falling pairs crossed
    {563, "line (4,8)-(16,8); line (4,12)-(16,12); line (16,4)-(4,16)"},   // two horizontal lines struck through by a rising diagonal
    {564, "line (8,4)-(8,16); line (12,4)-(12,16); line (16,4)-(4,16)"},   // two vertical lines struck through by a rising diagonal
    {575, "line (10,4)-(6,10)-(10,16); line (14,4)-(10,10)-(14,16)"},   // double chevron pointing left
    {576, "line (6,4)-(10,10)-(6,16); line (10,4)-(14,10)-(10,16)"},   // double chevron pointing right
    {577, "line (4,10)-(10,6)-(16,10); line (4,14)-(10,10)-(16,14)"},   // double chevron pointing up
    {578, "line (4,6)-(10,10)-(16,6); line (4,10)-(10,14)-(16,10)"},   // double chevron pointing down
    {580, "line (4,16)-(8,4)-(16,4); line (10,4)-(10,16)-(16,16); line (6,10)-(16,10)"},   // Æ
    {581, "line (4,4)-(4,6)-(16,6)-(16,4)-(14,4)-(14,16)-(16,16)-(16,14)-(4,14)-(4,16)-(6,16)-(6,4)-(4,4)"},   // square frame with a small square at each corner, in one line
    {582, "line (8,4)-(8,12)-(12,10); line (12,16)-(12,8)-(8,10)"},   // natural sign
    {583, "line (6,4)-(10,8)-(14,4); line (10,8)-(10,16); line (8,10)-(12,10); line (8,12)-(12,12)"},   // yen sign
    {584, "line (16,4)-(4,9)-(16,14); line (16,16)-(4,16)"},   // less than or equal
    {585, "line (4,4)-(16,9)-(4,14); line (4,16)-(16,16)"},   // greater than or equal
    {586, "line (16,4)-(4,10)-(16,16); line (10,4)-(10,16)"},   // less-than chevron crossed by a vertical
    {587, "line (4,4)-(16,10)-(4,16); line (10,4)-(10,16)"},   // greater-than chevron crossed by a vertical
    {590, "line (4,8)-(8,6)-(8,8)-(12,6)-(12,8)-(16,6)-(16,8); line (4,12)-(8,10)-(8,12)-(12,10)-(12,12)-(16,10)-(16,12)"},   // two saw-tooth lines
    {591, "line (4,10)-(8,10)-(6,6)-(14,6)-(12,10)-(16,10); line (4,12)-(16,12)"},   // None
    {592, "line (4,6)-(16,6); line (4,10)-(16,10); line (4,14)-(16,14)"},   // three horizontal lines
    {593, "line (4,4)-(16,4)-(16,16)-(4,16)-(4,4); line (4,10)-(16,14); line (8,16)-(10,12); line (4,10)-(10,4); line (8,6)-(16,10); line (12,8)-(14,4)"},   // square cut by five crack lines
    {594, "line (4,4)-(16,16); line (16,4)-(4,16); line (4,10)-(16,10); line (10,4)-(10,16)"},   // eight-ray star
    {497, "line (10,4)-(4,10)-(10,16)-(16,10)-(10,4)"},   // diamond
    {498, "line (10,8)-(8,10)-(10,12)-(12,10)-(10,8); line (10,4)-(4,10)-(10,16)-(16,10)-(10,4)"},   // diamond with a small diamond inside
    {499, "polygon (10,8) (8,10) (10,12) (12,10); line (10,4)-(4,10)-(10,16)-(16,10)-(10,4)"},   // diamond with a small filled diamond inside
    {500, "line (4,4)-(4,16)-(16,16)-(16,4)-(4,4)-(16,16)"},   // square with the falling diagonal
    {501, "line (16,4)-(4,16); line (4,4)-(4,16)-(16,16)-(16,4)-(4,4)-(16,16)"},   // square with both diagonals
    {502, "line (4,4)-(4,16)-(16,16)-(16,4)-(4,4); line (16,4)-(4,16)"},   // square with the rising diagonal
    {503, "line (4,4)-(4,16)-(16,16)-(16,4)-(4,4); line (8,8)-(8,12)-(12,12)-(12,8)-(8,8)"},   // square with a small square inside
    {504, "polygon (8,8) (8,12) (12,12) (12,8); line (4,4)-(4,16)-(16,16)-(16,4)-(4,4)"},   // square with a small filled square inside
    {505, "polygon (10,4) (8,10) (10,16) (12,10)"},   // narrow upright diamond
    {506, "polygon (4,10) (10,8) (16,10) (10,12)"},   // narrow lying diamond
    {507, "polygon (4,4) (8,12) (16,16) (12,8)"},   // narrow diamond along the falling diagonal
    {508, "polygon (4,4) (8,12) (16,16) (12,8); polygon (16,4) (12,12) (4,16) (8,8)"},   // four-pointed star: the narrow diamonds of 507 and 509 crossed
    {509, "polygon (16,4) (12,12) (4,16) (8,8)"},   // narrow diamond along the rising diagonal
    {510, "line (4,4)-(4,8)-(8,8)-(8,4)-(4,4); line (8,8)-(16,16)"},   // pin, head at the top left
    {511, "line (16,4)-(16,8)-(12,8)-(12,4)-(16,4); line (12,8)-(4,16)"},   // pin, head at the top right
    {548, "rect [8,8,12,12]"},   // small filled square
    {588, "polygon (6,16) (14,16) (10,8); line (8,4)-(10,8)-(12,4)"},   // tent: filled triangle with crossed poles
    {589, "polygon (6,16) (8,16) (10,12) (12,16) (14,16) (10,8); line (8,4)-(10,8)-(12,4); line (6,16)-(14,16)"},   // tent with a door, on a ground line
    {512, "polygon (4,8) (4,12) (7,10); polygon (16,8) (16,12) (13,10); ellipse [7,7,13,13]"},   // wrapped sweet: a dot between two small triangles pointing at it
    {513, "ellipse [7,7,13,13] {s/10}; line (16,4)-(4,16) {s/10}"},   // dot on a rising stroke
    {514, "line (4,4)-(16,16) {s/10}; ellipse [7,7,13,13] {s/10}; line (16,4)-(4,16) {s/10}"},   // dot on a diagonal cross
    {515, "ellipse [7,7,13,13] {s/10}; line (4,4)-(16,16) {s/10}"},   // dot on a falling stroke
    {516, "ellipse [4,4,12,12]; line (16,4)-(16,16)-(4,16)"},   // dot top left, lines right and bottom
    {517, "ellipse [8,4,16,12]; line (4,4)-(4,16)-(16,16)"},   // dot top right, lines left and bottom
    {518, "ellipse [4,8,12,16]; line (4,4)-(16,4)-(16,16)"},   // dot bottom left, lines top and right
    {519, "ellipse [8,8,16,16]; line (4,16)-(4,4)-(16,4)"},   // dot bottom right, lines left and top
    {520, "ellipse [4,8,8,12]; ellipse [12,8,16,12]; line (10,16)-(10,4)"},   // dots left and right of a vertical line
    {521, "ellipse [8,4,12,8]; ellipse [8,12,12,16]; line (4,10)-(16,10)"},   // division sign
    {522, "ellipse [6,6,14,14]; line (4,16)-(16,16)"},   // large dot over a ground line
    {523, "ellipse [4,4,8,8]; ellipse [12,12,16,16]; line (16,4)-(4,16)"},   // per cent sign
    {524, "ellipse [8,5,12,9]; ellipse [8,11,12,15]"},   // colon
    {539, "ellipse [6,6,14,14]; line (16,4)-(16,16)"},   // large dot with a vertical line on its right
    {557, "ellipse [12,8,16,12]; line (16,4)-(4,10)-(16,16)"},   // chevron opening to the right, dot inside
    {558, "ellipse [4,8,8,12]; line (4,4)-(16,10)-(4,16)"},   // chevron opening to the left, dot inside
    {559, "ellipse [8,12,12,16]; line (4,16)-(10,4)-(16,16)"},   // chevron opening downwards, dot inside
    {560, "ellipse [8,4,12,8]; line (4,4)-(10,16)-(16,4)"},   // chevron opening upwards, dot inside
    {561, "ellipse [7,4,13,16] {entry}"},   // upright filled ellipse
    {562, "ellipse [4,7,16,13] {entry}"},   // lying filled ellipse
    {573, "ellipse [7,4,13,16] hollow {entry}"},   // upright ellipse outline
    {574, "ellipse [4,7,16,13] hollow {entry}"},   // lying ellipse outline
    {596, "polygon (4,4) (4,16) (16,16); ellipse [10,4,16,10]"},   // bottom-left half filled, dot top right
    {597, "polygon (4,16) (16,16) (16,4); ellipse [4,4,10,10]"},   // bottom-right half filled, dot top left
    {598, "polygon (16,16) (16,4) (4,4); ellipse [4,10,10,16]"},   // top-right half filled, dot bottom left
    {599, "polygon (16,4) (4,4) (4,16); ellipse [10,10,16,16]"},   // top-left half filled, dot bottom right
    {535, "ellipse [4,4,16,16] hollow; line (6,6)-(14,14); line (14,6)-(6,14)"},   // circle with a diagonal cross inside
    {536, "ellipse [4,4,16,16] hollow; line (10,5)-(10,15); line (5,10)-(15,10)"},   // circle with an upright cross inside
    {537, "ellipse [4,4,16,16] hollow; line (14,6)-(6,14)"},   // circle with a rising stroke inside
    {538, "ellipse [4,4,16,16] hollow; line (6,6)-(14,14)"},   // circle with a falling stroke inside
    {569, "ellipse [4,4,16,16] hollow; line (4,10)-(16,10)"},   // circle with a horizontal diameter
    {570, "ellipse [8,6,12,10] {entry}; ellipse [4,4,16,16] hollow; line (4,10)-(16,10)"},   // the same with a dot in the upper half
    {571, "ellipse [8,10,12,14] {entry}; ellipse [8,6,12,10] {entry}; ellipse [4,4,16,16] hollow; line (4,10)-(16,10)"},   // the same with a dot in each half
    {572, "ellipse [8,10,12,14]; ellipse [4,4,16,16] hollow; line (4,10)-(16,10)"},   // the same with a dot in the lower half
    {579, "ellipse [6,6,14,14] hollow; line (10,4)-(10,16); line (4,10)-(16,10)"},   // cross-hairs: small circle on a full-size upright cross
    {595, "ellipse [4,4,16,16] hollow; line (6,6)-(14,14); line (14,6)-(6,14); line (4,10)-(16,10); line (10,4)-(10,16)"},   // wheel: circle with a diagonal cross inside and an upright cross to its rim
    {526, "pie [4,4,16,16] (0,10)>(20,10)"},   // lower half disc
    {527, "pie [4,4,16,16] (10,16)>(10,0)"},   // right half disc
    {528, "pie [8,8,24,24] (16,4)>(4,16); pie [4,4,28,28] (16,4)>(4,16) hollow"},   // quarter ring on the bottom-right corner
    {529, "pie [-4,8,12,24] (16,16)>(4,4); pie [-8,4,16,28] (16,16)>(4,4) hollow"},   // quarter ring on the bottom-left corner
    {530, "pie [-4,-4,12,12] (4,16)>(16,4); pie [-8,-8,16,16] (4,16)>(16,4) hollow"},   // quarter ring on the top-left corner
    {531, "pie [8,-4,24,12] (4,4)>(16,16); pie [4,-8,28,16] (4,4)>(16,16) hollow"},   // quarter ring on the top-right corner
    {532, "pie [4,4,16,16] (16,10)>(0,10) {entry}; ellipse [4,4,16,16] hollow"},   // circle with the upper half filled
    {533, "pie [4,4,16,16] (10,16)>(10,0) {entry}; ellipse [4,4,16,16] hollow"},   // circle with the right half filled
    {534, "pie [4,4,16,16] (10,0)>(10,16) {entry}; ellipse [4,4,16,16] hollow"},   // circle with the left half filled
    {553, "pie [10,6,22,14] (16,4)>(16,16); pie [8,4,24,16] (16,4)>(16,16) hollow"},   // half ring on the right side, bulging left
    {554, "pie [6,10,14,22] (16,16)>(4,16); pie [4,8,16,24] (16,16)>(4,16) hollow"},   // half ring on the bottom side, bulging up
    {555, "pie [-2,6,10,14] (4,16)>(4,4); pie [-4,4,12,16] (4,16)>(4,4) hollow"},   // half ring on the left side, bulging right
    {556, "pie [6,-2,14,10] (4,4)>(16,4); pie [4,-4,16,12] (4,4)>(16,4) hollow"},   // half ring on the top side, bulging down
    {540, "arc [4,8,16,16] (4,12)>(16,12); line (4,4)-(4,12); line (16,4)-(16,12)"},   // U, open at the top
    {541, "arc [4,4,16,12] (16,8)>(4,8); line (4,16)-(4,8); line (16,16)-(16,8)"},   // arch, open at the bottom
    {542, "arc [4,4,12,16] (8,4)>(8,16); line (16,4)-(8,4); line (16,16)-(8,16)"},   // C, open to the right
    {543, "arc [8,4,16,16] (12,16)>(12,4); line (4,4)-(12,4); line (4,16)-(12,16)"},   // reversed C, open to the left
    {565, "ellipse [8,6,12,10]; arc [4,8,16,16] (4,12)>(16,12); line (4,4)-(4,12); line (16,4)-(16,12)"},   // U with a dot
    {566, "ellipse [8,10,12,14]; arc [4,4,16,12] (16,8)>(4,8); line (4,16)-(4,8); line (16,16)-(16,8)"},   // arch with a dot
    {567, "ellipse [10,8,14,12]; arc [4,4,12,16] (8,4)>(8,16); line (16,4)-(8,4); line (16,16)-(8,16)"},   // C with a dot
    {568, "ellipse [6,8,10,12]; arc [8,4,16,16] (12,16)>(12,4); line (4,4)-(12,4); line (4,16)-(12,16)"},   // reversed C with a dot
    {600, "line (2,14)-(6,18)-(11,9)-(18,2) {s/5}"},   // tick
    {601, "line (16,4)-(4,16) {s/5}; line (4,4)-(16,16) {s/5}"},   // diagonal cross
};

// A family member written as its family's parts: each step of `row` that
// starts with a part's name stands for that part's program, followed by
// whatever tags the row adds to it.
using Parts = std::initializer_list<std::pair<std::string_view, std::string_view>>;

std::string trimmed(std::string_view text)
{
    size_t a = 0, b = text.size();
    while (a < b && text[a] == ' ')
        ++a;
    while (b > a && text[b - 1] == ' ')
        --b;
    return std::string(text.substr(a, b - a));
}

std::string withParts(std::string_view row, Parts parts)
{
    std::string out;
    size_t start = 0;
    while (start <= row.size()) {
        size_t end = row.find(';', start);
        if (end == std::string_view::npos)
            end = row.size();
        std::string item = trimmed(row.substr(start, end - start));
        for (const auto& [name, program] : parts) {
            if (item.compare(0, name.size(), name) == 0 && (item.size() == name.size() || item[name.size()] == ' ')) {
                item = std::string(program) + item.substr(name.size());
                break;
            }
        }
        if (!out.empty())
            out += "; ";
        out += item;
        start = end + 1;
    }
    return out;
}

// Texts are appended piece by piece: g++ 12 warns falsely on chains of
// "literal" + std::string.
std::string plus(int shape)
{
    std::string out = "+ ";
    out += std::to_string(shape);
    return out;
}

std::string pt(int a, int b)
{
    std::string out = "(";
    out += std::to_string(a);
    out += ',';
    out += std::to_string(b);
    out += ')';
    return out;
}

// An outlined figure: the closed line through its corners, the first repeated.
std::string closedLine(const std::vector<std::pair<int, int>>& corners)
{
    std::string out = "line ";
    for (const auto& [a, b] : corners) {
        out += pt(a, b);
        out += '-';
    }
    out += pt(corners.front().first, corners.front().second);
    return out;
}

// A filled figure: the polygon through the same corners.
std::string polygon(const std::vector<std::pair<int, int>>& corners)
{
    std::string out = "polygon";
    for (const auto& [a, b] : corners) {
        out += ' ';
        out += pt(a, b);
    }
    return out;
}

std::string joined(const std::vector<std::string>& steps)
{
    std::string out;
    for (const std::string& s : steps) {
        if (s.empty())
            continue;
        if (!out.empty())
            out += "; ";
        out += s;
    }
    return out;
}

} // namespace

const ShapeTable& ShapeTable::Instance()
{
    static const ShapeTable table;
    return table;
}

void ShapeTable::define(int shape, ShapeProgram program)
{
    if (shape < 0 || shape >= Count || defined_[shape])
        throw std::logic_error("shape table: shape " + std::to_string(shape) + " defined twice or out of range");
    programs_[shape] = std::move(program);
    defined_[shape] = true;
}

void ShapeTable::define(int shape, std::string_view text)
{
    define(shape, ParseShapeProgram(text));
}

void ShapeTable::expand(int shape, std::vector<int>& path)
{
    if (expanded_[shape])
        return;
    for (int p : path)
        if (p == shape)
            throw std::logic_error("shape table: shape " + std::to_string(shape) + " includes itself");
    path.push_back(shape);
    ShapeProgram steps;
    for (const ShapeStep& step : programs_[shape]) {
        if (step.kind != ShapeStep::Kind::Include) {
            steps.push_back(step);
            continue;
        }
        if (step.include < 0 || step.include >= Count || !defined_[step.include])
            throw std::logic_error("shape table: shape " + std::to_string(shape) + " includes an undefined shape");
        expand(step.include, path);
        steps.insert(steps.end(), steps_[step.include].begin(), steps_[step.include].end());
    }
    path.pop_back();
    steps_[shape] = std::move(steps);
    expanded_[shape] = true;
}

ShapeTable::ShapeTable()
{
    for (const WrittenShape& w : writtenShapes)
        define(w.shape, w.program);

    // Dots joined by lines: corner dots and the lines between their inner points.
    {
        const Parts parts = {
            {"top", "line (6,6)-(14,6)"},
            {"bottom", "line (6,14)-(14,14)"},
            {"left", "line (6,6)-(6,14)"},
            {"right", "line (14,6)-(14,14)"},
            {"falling", "line (6,6)-(14,14)"},
            {"rising", "line (6,14)-(14,6)"},
            {"upper-left", "ellipse [4,4,8,8]"},
            {"upper-right", "ellipse [12,4,16,8]"},
            {"lower-right", "ellipse [12,12,16,16]"},
            {"lower-left", "ellipse [4,12,8,16]"},
            {"dots", "ellipse [4,4,8,8]; ellipse [12,4,16,8]; ellipse [12,12,16,16]; ellipse [4,12,8,16]"},
        };
        const std::pair<int, std::string_view> rows[] = {
            {44, "bottom; dots"},
            {45, "top; + 44"},
            {46, "rising; dots"},
            {47, "falling; + 46"},
            {137, "top; dots"},
            {138, "left; dots"},
            {139, "right; dots"},
            {140, "left; right; dots"},
            {141, "falling; dots"},
            {48, "falling; upper-left"},
            {49, "lower-right {entry}; + 48"},
            {145, "falling; lower-right"},
            {142, "rising; upper-right; lower-left"},
            {143, "rising; lower-left"},
            {144, "rising; upper-right"},
        };
        for (const auto& [shape, row] : rows)
            define(shape, withParts(row, parts));
    }

    // Isosceles triangles, given pointing right; the others are its images.
    {
        const Parts parts = {
            {"outline", "line (4,4)-(16,10)-(4,16)-(4,4)"},
            {"axis", "line (4,10)-(16,10)"},
            {"first", "polygon (4,4) (16,10) (4,10)"},
            {"second", "polygon (4,10) (16,10) (4,16)"},
            {"whole", "polygon (4,4) (16,10) (4,16)"},
        };
        struct Member {
            int shape;
            std::string row;
        };
        struct Direction {
            std::initializer_list<Symmetry> image;
            std::vector<Member> members;
        };
        const Direction directions[] = {
            {{}, {{79, "outline"}, {80, "axis; + 79"}, {81, "first; + 80"}, {82, "second; + 81"}, {209, "second; outline"}}},
            {{Symmetry::Swapped},
             {{88, "outline"}, {89, "axis; + 88"}, {90, "first; + 89"}, {91, "second; + 90"}, {210, "second; outline"}}},
            {{Symmetry::Mirrored},
             {{200, "outline"}, {199, "axis; + 200"}, {201, "first; outline"}, {202, "second; outline"}, {203, "whole"}}},
            {{Symmetry::Mirrored, Symmetry::Swapped},
             {{205, "outline"}, {204, "axis; + 205"}, {206, "first; outline"}, {207, "second; outline"}, {208, "whole {1}"}}},
        };
        for (const Direction& d : directions)
            for (const Member& m : d.members)
                define(m.shape, Transformed(ParseShapeProgram(withParts(m.row, parts)), d.image));
    }

    // Twin triangles meeting at the middle of one side. Where the catalogue
    // builds one member on another it says so; the rest draw their polygons
    // first and then the outline, if any.
    {
        struct Side {
            std::string_view outline, first, second;
            std::pair<int, std::string_view> rows[4];
        };
        const Side sides[] = {
            {"line (4,4)-(16,4)-(4,10)-(16,16)-(4,16)-(4,4)", "polygon (4,4) (16,4) (4,10)",
             "polygon (4,10) (16,16) (4,16)",
             {{83, "outline"}, {84, "first; + 83"}, {219, "second; outline"}, {85, "second; + 84"}}},
            {"line (4,4)-(16,4)-(16,16)-(10,4)-(4,16)-(4,4)", "polygon (4,4) (10,4) (4,16)",
             "polygon (10,4) (16,4) (16,16)",
             {{92, "outline"}, {93, "first; + 92"}, {220, "second; outline"}, {94, "second; + 93"}}},
            {"line (4,4)-(16,4)-(16,16)-(4,16)-(16,10)-(4,4)", "polygon (4,4) (16,4) (16,10)",
             "polygon (4,16) (16,16) (16,10)",
             {{212, "outline"}, {211, "first; + 212"}, {213, "second; outline"}, {214, "first; second"}}},
            {"line (16,4)-(16,16)-(4,16)-(4,4)-(10,16)-(16,4)", "polygon (4,4) (4,16) (10,16)",
             "polygon (16,4) (16,16) (10,16)",
             {{216, "outline"}, {217, "first; outline"}, {215, "second; + 216"}, {218, "first; second"}}},
        };
        for (const Side& s : sides) {
            const Parts parts = {{"outline", s.outline}, {"first", s.first}, {"second", s.second}};
            for (const auto& [shape, row] : s.rows)
                define(shape, withParts(row, parts));
        }
    }

    // Pairs of small triangles pointing at each other.
    {
        const Parts parts = {
            {"left-line", "line (4,6)-(8,10)-(4,14)-(4,6)"},
            {"right-line", "line (16,6)-(12,10)-(16,14)-(16,6)"},
            {"top-line", "line (6,4)-(10,8)-(14,4)-(6,4)"},
            {"bottom-line", "line (6,16)-(10,12)-(14,16)-(6,16)"},
            {"left", "polygon (4,6) (8,10) (4,14)"},
            {"right", "polygon (16,6) (12,10) (16,14)"},
            {"top", "polygon (6,4) (10,8) (14,4)"},
            {"bottom", "polygon (6,16) (10,12) (14,16)"},
        };
        const std::pair<int, std::string_view> rows[] = {
            {221, "left-line; right-line"}, {222, "left; + 221"},   {223, "right; + 221"},  {224, "right; + 222"},
            {225, "top-line; bottom-line"}, {226, "top; + 225"},    {227, "bottom; + 225"}, {228, "bottom; + 226"},
        };
        for (const auto& [shape, row] : rows)
            define(shape, withParts(row, parts));
    }

    // Kinked chevrons, given pointing up; down is up flipped, right is down
    // swapped, left is up swapped.
    {
        const Parts parts = {
            {"open", "line (4,16)-(6,10)-(10,4)-(14,10)-(16,16)"},
            {"bar", "line (6,10)-(14,10)"},
            {"tip", "polygon (6,10) (14,10) (10,4)"},
            {"base", "line (16,16)-(4,16)"},
            {"foot", "polygon (4,16) (6,10) (14,10) (16,16)"},
        };
        struct Direction {
            std::initializer_list<Symmetry> image;
            int open, bar, tip, closed, foot;
        };
        const Direction directions[] = {
            {{}, 50, 51, 52, 53, 54},
            {{Symmetry::Flipped}, 148, 147, 146, 156, 155},
            {{Symmetry::Flipped, Symmetry::Swapped}, 151, 150, 149, 158, 157},
            {{Symmetry::Swapped}, 154, 153, 152, 160, 159},
        };
        for (const Direction& d : directions) {
            auto image = [&](const std::string& row) { return Transformed(ParseShapeProgram(withParts(row, parts)), d.image); };
            define(d.open, image("open"));
            define(d.bar, image("bar; " + plus(d.open)));
            define(d.tip, image("tip; " + plus(d.bar)));
            // The upright letter A is one closed line; its images draw bar,
            // chevron and base line apart.
            define(d.closed, d.closed == 53 ? image("line (4,16)-(6,10)-(10,4)-(14,10)-(16,16)-(4,16); bar")
                                            : image("bar; open; base"));
            define(d.foot, image("foot; " + plus(d.closed)));
        }
    }

    // Flags: images of the upright pole with its pennant to the right at the top.
    {
        const std::string_view outline = "line (10,16)-(10,4)-(16,8)-(10,10)";
        const std::string_view pennant = "polygon (10,4) (16,8) (10,10)";
        struct Image {
            std::initializer_list<Symmetry> image;
            int outline, filled;
        };
        const Image images[] = {
            {{}, 179, 178},
            {{Symmetry::Mirrored}, 183, 182},
            {{Symmetry::Flipped}, 60, 61},
            {{Symmetry::Turned}, 181, 180},
            {{Symmetry::Swapped}, 191, 190},
            {{Symmetry::Swapped, Symmetry::Mirrored}, 187, 186},
            {{Symmetry::Swapped, Symmetry::Flipped}, 189, 188},
            {{Symmetry::Swapped, Symmetry::Turned}, 185, 184},
        };
        for (const Image& i : images) {
            define(i.outline, Transformed(ParseShapeProgram(outline), i.image));
            ShapeProgram filled = Transformed(ParseShapeProgram(pennant), i.image);
            filled.push_back(ParseShapeProgram(plus(i.outline)).front());
            define(i.filled, std::move(filled));
        }
        define(62, "line (10,4)-(10,16)-(16,12)-(10,10)-(16,8)-(10,4)");
        define(63, "polygon (10,16) (16,12) (10,10); polygon (10,4) (16,8) (10,10); + 62");
    }

    // Square spirals: images of the spiral from the upper-left corner.
    {
        const ShapeProgram spiral = ParseShapeProgram("line (4,4)-(4,16)-(16,16)-(16,8)-(8,8)-(8,12)-(12,12)-(12,10)");
        define(170, spiral);
        define(171, Transformed(spiral, {Symmetry::Mirrored}));
        define(172, Transformed(spiral, {Symmetry::Flipped}));
        define(173, Transformed(spiral, {Symmetry::Turned}));
        define(174, Transformed(spiral, {Symmetry::Swapped}));
        define(175, Transformed(spiral, {Symmetry::Swapped, Symmetry::Mirrored}));
        define(176, Transformed(spiral, {Symmetry::Swapped, Symmetry::Flipped}));
        define(177, Transformed(spiral, {Symmetry::Swapped, Symmetry::Turned}));
    }

    // Chains of arrowheads in three slots along the middle line: each slot
    // empty (-), an outlined head (h) or a filled head (f). Filled heads come
    // first, then outlined ones, then the shaft across each empty slot; the
    // right-pointing chains draw two adjacent empty slots as one shaft. The
    // rows run in the order of the columns of arrowheads pointing up and down.
    {
        struct Chain {
            std::string_view code;
            int right, left, up;
        };
        const Chain chains[] = {
            {"h--", 229, 255, 281}, {"-h-", 230, 256, 282}, {"--h", 231, 257, 283}, {"hh-", 232, 258, 284},
            {"h-h", 233, 259, 285}, {"-hh", 234, 260, 286}, {"hhh", 235, 261, 287}, {"f--", 236, 262, 288},
            {"-f-", 237, 263, 289}, {"--f", 238, 264, 290}, {"fh-", 243, 265, 291}, {"hf-", 244, 266, 292},
            {"ff-", 239, 267, 293}, {"f-h", 245, 268, 294}, {"h-f", 246, 269, 295}, {"f-f", 240, 270, 296},
            {"-fh", 247, 271, 297}, {"-hf", 248, 272, 298}, {"-ff", 241, 273, 299}, {"fhh", 249, 274, 300},
            {"hfh", 250, 275, 301}, {"hhf", 251, 276, 302}, {"ffh", 252, 277, 303}, {"fhf", 253, 278, 304},
            {"hff", 254, 279, 305}, {"fff", 242, 280, 306},
        };
        enum class Way { Right, Left, Up, Down };
        using Corners = std::vector<std::pair<int, int>>;
        auto head = [](Way way, int p) -> Corners {
            switch (way) {
            case Way::Right: return {{p, 6}, {p + 4, 10}, {p, 14}};
            case Way::Left: return {{p + 4, 6}, {p, 10}, {p + 4, 14}};
            case Way::Up: return {{6, p + 4}, {10, p}, {14, p + 4}};
            case Way::Down: return {{6, p}, {10, p + 4}, {14, p}};
            }
            return {};
        };
        auto shaft = [](Way way, int from, int to) {
            const bool across = way == Way::Right || way == Way::Left;
            std::string out = "line ";
            out += across ? pt(from, 10) : pt(10, from);
            out += '-';
            out += across ? pt(to, 10) : pt(10, to);
            return out;
        };
        auto chain = [&](std::string_view code, Way way) {
            std::vector<std::string> filled, outlined, shafts;
            for (int slot = 0; slot < 3; ++slot) {
                const int p = 4 + 4 * slot;
                if (code[slot] == 'f')
                    filled.push_back(polygon(head(way, p)));
                else if (code[slot] == 'h')
                    outlined.push_back(closedLine(head(way, p)));
                else if (way == Way::Right && slot < 2 && code[slot + 1] == '-') {
                    shafts.push_back(shaft(way, p, p + 8));
                    ++slot;
                } else
                    shafts.push_back(shaft(way, p, p + 4));
            }
            filled.insert(filled.end(), outlined.begin(), outlined.end());
            filled.insert(filled.end(), shafts.begin(), shafts.end());
            return joined(filled);
        };
        int down = 307;
        for (const Chain& c : chains) {
            define(c.right, chain(c.code, Way::Right));
            define(c.left, chain(c.code, Way::Left));
            define(c.up, chain(c.code, Way::Up));
            define(down++, chain(c.code, Way::Down));
        }
    }

    // Twin peaks on one base line.
    {
        const Parts up = {
            {"outline", "line (4,10)-(8,6)-(10,10)-(12,6)-(16,10)-(4,10)"},
            {"left", "polygon (4,10) (8,6) (10,10)"},
            {"right", "polygon (10,10) (12,6) (16,10)"},
        };
        const Parts down = {
            {"outline", "line (4,10)-(8,14)-(10,10)-(12,14)-(16,10)-(4,10)"},
            {"left", "polygon (4,10) (8,14) (10,10)"},
            {"right", "polygon (10,10) (12,14) (16,10)"},
        };
        const std::string_view rows[] = {"outline", "right; outline", "left; outline", "left; right; outline"};
        for (int i = 0; i < 4; ++i) {
            define(333 + i, withParts(rows[i], up));
            define(337 + i, withParts(rows[i], down));
        }
    }

    // Twin diamonds meeting at the centre, with their halves.
    {
        const Parts parts = {
            {"figure", "line (4,10)-(7,6)-(13,14)-(16,10)-(13,6)-(7,14)-(4,10)"},
            {"left", "polygon (4,10) (7,6) (10,10) (7,14)"},
            {"right", "polygon (10,10) (13,6) (16,10) (13,14)"},
            {"dividers", "line (7,6)-(7,14); line (13,6)-(13,14)"},
            {"A", "polygon (4,10) (7,6) (7,14)"},
            {"B", "polygon (10,10) (7,6) (7,14)"},
            {"C", "polygon (10,10) (13,6) (13,14)"},
            {"D", "polygon (16,10) (13,6) (13,14)"},
        };
        const std::pair<int, std::string_view> rows[] = {
            {341, "figure"},
            {342, "figure; line (4,10)-(16,10)"},
            {343, "figure; left"},
            {344, "figure; right"},
            {345, "left; right"},
            {346, "figure; dividers"},
            {347, "figure; dividers; A"},
            {348, "figure; dividers; B"},
            {349, "figure; dividers; C"},
            {350, "figure; dividers; D"},
            {351, "figure; dividers; A; D"},
            {352, "figure; dividers; B; C"},
            {353, "figure; dividers; B; D"},
            {354, "figure; dividers; A; C"},
            {355, "figure; dividers; B; C; D"},
            {356, "figure; dividers; A; C; D"},
            {357, "figure; dividers; A; B; D"},
            {358, "figure; dividers; A; B; C"},
        };
        for (const auto& [shape, row] : rows)
            define(shape, withParts(row, parts));
    }

    // The diamond with both diagonals and its quarters.
    {
        const Parts parts = {
            {"diamond", "line (4,10)-(10,4)-(16,10)-(10,16)-(4,10)-(16,10); line (10,4)-(10,16)"},
            {"TL", "polygon (4,10) (10,4) (10,10)"},
            {"TR", "polygon (16,10) (10,4) (10,10)"},
            {"BL", "polygon (4,10) (10,16) (10,10)"},
            {"BR", "polygon (16,10) (10,16) (10,10)"},
        };
        const std::pair<int, std::string_view> rows[] = {
            {359, "diamond"},
            {360, "diamond; TL"},
            {361, "diamond; TR"},
            {362, "diamond; BL"},
            {363, "diamond; BR"},
            {364, "diamond; TL; TR"},
            {365, "diamond; TR; BL"},
            {366, "diamond; TR; BR"},
            {367, "diamond; TL; BL"},
            {368, "diamond; TL; BR"},
            {369, "diamond; BL; BR"},
            {370, "diamond; TL; BL; BR"},
            {371, "diamond; TR; BL; BR"},
            {372, "diamond; TL; TR; BR"},
            {373, "diamond; TL; TR; BL"},
            {374, "polygon (16,10) (10,16) (4,10) (10,4)"},
        };
        for (const auto& [shape, row] : rows)
            define(shape, withParts(row, parts));
    }

    // The square with or without its cross, and filled regions.
    {
        const Parts parts = {
            {"square", "line (4,4)-(16,4)-(16,16)-(4,16)-(4,4)"},
            {"cross", "line (4,10)-(16,10); line (10,4)-(10,16)"},
            {"TR-quarter", "polygon (10,4) (16,4) (16,10) (10,10)"},
            {"BR-quarter", "polygon (10,10) (16,10) (16,16) (10,16)"},
            {"BL-quarter", "polygon (4,10) (10,10) (10,16) (4,16)"},
            {"top-half", "polygon (4,4) (16,4) (16,10) (4,10)"},
            {"right-half", "polygon (10,4) (16,4) (16,16) (10,16)"},
            {"bottom-half", "polygon (4,10) (16,10) (16,16) (4,16)"},
            {"left-half", "polygon (4,4) (10,4) (10,16) (4,16)"},
            {"all-but-TR", "polygon (4,4) (10,4) (10,10) (16,10) (16,16) (4,16)"},
            {"all-but-BR", "polygon (4,4) (16,4) (16,10) (10,10) (10,16) (4,16)"},
            {"all-but-BL", "polygon (4,4) (16,4) (16,16) (10,16) (10,10) (4,10)"},
            {"all-but-TL", "polygon (10,4) (16,4) (16,16) (4,16) (4,10) (10,10)"},
        };
        const std::pair<int, std::string_view> rows[] = {
            {375, "square; cross; TR-quarter"},
            {376, "square; cross; BR-quarter"},
            {377, "square; cross; BL-quarter"},
            {378, "square; top-half"},
            {379, "square; right-half"},
            {380, "square; bottom-half"},
            {381, "square; left-half"},
            {382, "square; cross; top-half"},
            {383, "square; cross; right-half"},
            {384, "square; cross; bottom-half"},
            {385, "square; cross; left-half"},
            {386, "square; cross; TR-quarter; BL-quarter"},
            {387, "square; all-but-TR"},
            {388, "square; all-but-BR"},
            {389, "square; all-but-BL"},
            {390, "square; all-but-TL"},
            {391, "polygon (4,4) (16,4) (16,16) (4,16)"},
        };
        for (const auto& [shape, row] : rows)
            define(shape, withParts(row, parts));
    }

    // Overlapping circles in blocks of four (both hollow, first filled, second
    // filled, both filled), some with a plus sign in a free corner.
    {
        const std::string_view falling[] = {"ellipse [4,4,12,12]", "ellipse [8,8,16,16]"};
        const std::string_view rising[] = {"ellipse [8,4,16,12]", "ellipse [4,8,12,16]"};
        struct Block {
            int first;
            const std::string_view* pair;
            std::string_view plusSign;
        };
        const Block blocks[] = {
            {392, falling, ""},
            {396, falling, "line (4,14)-(8,14); line (6,12)-(6,16)"},
            {400, falling, "line (14,4)-(14,8); line (12,6)-(16,6)"},
            {404, rising, ""},
            {408, rising, "line (6,4)-(6,8); line (4,6)-(8,6)"},
            {412, rising, "line (14,12)-(14,16); line (12,14)-(16,14)"},
        };
        for (const Block& b : blocks)
            for (int k = 0; k < 4; ++k) {
                const bool firstFilled = k == 1 || k == 3;
                const bool secondFilled = k >= 2;
                define(b.first + k, joined({std::string(b.pair[0]) + (firstFilled ? "" : " hollow"),
                                            std::string(b.pair[1]) + (secondFilled ? "" : " hollow"),
                                            std::string(b.plusSign)}));
            }
    }

    // Tall twin triangles in blocks of four (none, first, second, both filled).
    {
        struct Direction {
            std::string_view outline, first, second, bar;
        };
        const Direction down = {"line (4,4)-(16,4)-(13,16)-(10,4)-(7,16)-(4,4)", "polygon (10,4) (16,4) (13,16)",
                                "polygon (4,4) (10,4) (7,16)", "line (7,16)-(13,16)"};
        const Direction up = {"line (4,16)-(16,16)-(13,4)-(10,16)-(7,4)-(4,16)", "polygon (10,16) (16,16) (13,4)",
                              "polygon (4,16) (10,16) (7,4)", "line (7,4)-(13,4)"};
        const Direction right = {"line (4,4)-(4,16)-(16,13)-(4,10)-(16,7)-(4,4)", "polygon (4,4) (4,10) (16,7)",
                                 "polygon (4,10) (4,16) (16,13)", "line (16,7)-(16,13)"};
        const Direction left = {"line (16,4)-(16,16)-(4,13)-(16,10)-(4,7)-(16,4)", "polygon (16,4) (16,10) (4,7)",
                                "polygon (16,10) (16,16) (4,13)", "line (4,7)-(4,13)"};
        const Direction* blocks[] = {&down, &up, &right, &left};
        for (int withBar = 0; withBar < 2; ++withBar)
            for (int i = 0; i < 4; ++i) {
                const Direction& d = *blocks[i];
                const int first = 416 + 16 * withBar + 4 * i;
                for (int k = 0; k < 4; ++k)
                    define(first + k, joined({k == 1 || k == 3 ? std::string(d.first) : "",
                                              k >= 2 ? std::string(d.second) : "", std::string(d.outline),
                                              withBar ? std::string(d.bar) : ""}));
            }
    }

    // Wedges with a tail from the centre to a far corner.
    {
        const std::string_view top = "polygon (4,4) (10,10) (16,4)";
        const std::string_view right = "polygon (16,4) (10,10) (16,16)";
        const std::string_view bottom = "polygon (4,16) (10,10) (16,16)";
        const std::string_view left = "polygon (4,4) (10,10) (4,16)";
        const std::pair<std::string_view, std::string_view> rows[] = {
            {top, "(4,16)"},  {top, "(16,16)"},   {right, "(4,16)"}, {right, "(4,4)"},
            {bottom, "(4,4)"}, {bottom, "(16,4)"}, {left, "(16,16)"}, {left, "(16,4)"},
        };
        for (int i = 0; i < 8; ++i)
            define(455 + i, std::string(rows[i].first) + "; line (10,10)-" + std::string(rows[i].second));
    }

    // Double arrowheads in blocks of four (both outlined, A filled, B filled, both filled).
    {
        using Corners = std::vector<std::pair<int, int>>;
        const std::pair<Corners, Corners> directions[] = {
            {{{4, 4}, {10, 10}, {4, 16}}, {{10, 4}, {16, 10}, {10, 16}}},
            {{{16, 4}, {10, 10}, {16, 16}}, {{10, 4}, {4, 10}, {10, 16}}},
            {{{4, 10}, {10, 4}, {16, 10}}, {{4, 16}, {10, 10}, {16, 16}}},
            {{{4, 4}, {10, 10}, {16, 4}}, {{4, 10}, {10, 16}, {16, 10}}},
        };
        for (int i = 0; i < 4; ++i) {
            const auto& [a, b] = directions[i];
            for (int k = 0; k < 4; ++k)
                define(463 + 4 * i + k, joined({k == 1 || k == 3 ? polygon(a) : closedLine(a),
                                                k >= 2 ? polygon(b) : closedLine(b)}));
        }
    }

    for (int shape = 0; shape < Count; ++shape)
        if (!defined_[shape])
            throw std::logic_error("shape table: shape " + std::to_string(shape) + " has no program");
    std::vector<int> path;
    for (int shape = 0; shape < Count; ++shape)
        expand(shape, path);
}
