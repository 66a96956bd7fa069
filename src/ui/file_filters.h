#pragma once

// The file types the open and the save dialog offer, as "description|
// patterns|..." entries, and the extension a name typed without one gets.
inline constexpr char16_t OpenDialogFilter[] =
    u"問題ファイル(*.qvl)|*.qvl|問題ファイル(*.dat)|*.dat|すべて|*.*";
inline constexpr char16_t SaveDialogFilter[] =
    u"問題ファイル (*.qvl)|*.qvl|問題ファイル (*.dat)|*.dat|すべて|*.*";
inline constexpr char16_t ProblemFileExt[] = u"qvl";
