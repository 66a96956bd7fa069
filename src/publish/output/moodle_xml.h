#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "publish/output/output_plan.h"

// A set as Moodle XML: a category named after the title, then one question
// per problem of the plan, with every element Moodle's own export writes
// for one: an ordering question, or for a one-extra-word problem a "Drag
// and drop into text" question (ddwtos), whose gaps take the pieces in
// order and leave the extra word over. (Moodle's ordering question orders
// every item; ddwtos, unlike gapselect, lets each piece be placed only once,
// as a word card is.) The text of each question carries the instruction,
// the Japanese sentence, the frame and, where the answer starts in lower
// case, the note that says so. Every option the importer would otherwise
// default is written: left to itself it lays an ordering question's items
// out vertically and shows a random six of them.
std::string MoodleXml(const OutputPlan& plan, std::string_view title);

// How many characters of the Japanese sentence a question's name shows.
inline constexpr std::size_t MoodleNameJapaneseLength = 15;

// A question's name as the teacher finds it in the question bank: the
// number (zero-padded to `width`, so that names sort in set order) and the
// start of the Japanese sentence, "…" where it was cut: "001 私は毎朝学校へ…".
// Its < and > are full-width, since Moodle takes tags out of a name.
std::string MoodleQuestionName(std::int32_t number, int width, std::string_view cp932Japanese);

// The same XML handed to `write` in pieces of about a megabyte, so that a
// large set is never held whole; stops when `write` returns false.
bool WriteMoodleXml(const OutputPlan& plan, std::string_view title,
                    const std::function<bool(std::string_view)>& write);
