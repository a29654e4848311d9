#pragma once
// Section marks: one status per main-menu section 0..21, kept in the CHECK_0 .. CHECK_21 columns
// of the single Project row. 0 and 2 show no mark, 1 a question mark, 3 a check mark.
#include <QString>
#include <array>
#include <cstdint>

namespace qv {

inline constexpr int kSectionCount = 22;
using SectionMarkArray = std::array<std::uint8_t, kSectionCount>;

// The marks of the open project, in memory (all 0 until a project is loaded).
SectionMarkArray &SectionMarks();

// Reads the marks from the Project row of the working database (all 0 without a row).
void LoadSectionMarks();
// Writes the marks into the Project row (no row: nothing to write). Returns an error text.
QString SaveSectionMarks();

enum class MarkPicture { None, Question, Check, Unchanged };
// The picture a status shows: 0 and 2 none, 1 question mark, 3 check mark, others leave the
// corner picture as it was.
MarkPicture MarkPictureOf(int status);

// True only when the Project row's loan amount is above 1000000 and its employment answer is
// "50 or More" (Num_Employees = 1); false without a row or when either value is empty.
bool ProjectNeedsMarketSections();

} // namespace qv
