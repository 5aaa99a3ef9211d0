#pragma once

namespace arena::test {

// The program the kill test runs and kills: the real game on the data folder dir,
// saving a newer profile through the main menu again and again, with a journal of
// each save's start and end (see ProfileKillTest.cpp). The test binary runs it for
// "--profile-session <dir>" instead of the tests. Returns only when it runs out
// of generations.
int RunProfileSession(const char* dir);

}  // namespace arena::test
