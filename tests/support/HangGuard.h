#pragma once
// A wait in a test ends on the event it waits for; its bound only stops a
// hang, so it is long enough that a machine busy with other work never
// reaches it, and short enough that a hang fails its test entry well inside
// the entry's own limit. How long a step takes is a benchmark's figure (bench/).
inline constexpr int HangGuardMs = 3 * 60 * 1000;
