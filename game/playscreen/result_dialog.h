#pragma once
// The result dialog at the end of a play. For now only the end type lives here; the dialog
// itself (replay, next, home, rate) comes later.
#include <cstdint>

class ResultDialogCS {
public:
  enum class PlayEndType : int32_t { Goalin = 0, OutLine = 1, BallLose = 2 };
};
