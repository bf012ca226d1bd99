#pragma once
// The daily level: one new level a day, made from the date alone (the seed is the day's number,
// the numbers come from the game's Random), within the ranges the opponent-kind table allows and
// the shipped levels use, harder from Monday to Sunday. Proving a made level clearable is the
// proof's (game/proof/daily_proof.h).
#include <string>

#include "game/levels/daily_date.h"
#include "game/levels/level_file.h"

// The level number a day's level plays as (its gold and its label): from 2 on Monday up to 26
// on Sunday, and the shipped level that stands in for it.
int dailyLevelNumber(const DailyDate& date);

// The level file made for the date with the given attempt (0 first): JSON text that parses with
// parseLevelFile. The same date and attempt give the same bytes.
std::string makeDailyLevelText(const DailyDate& date, int attempt);

// Whether `text` is a level the date makes: one of the first `attempts` made for it, or the
// shipped stand-in carrying the day, whatever its layout. A kept file is checked against these
// before it plays as the day's level (posting to the day's board); making them is cheap, proving
// one is not.
bool isMadeForTheDay(const std::string& text, const DailyDate& date, int attempts);
