#pragma once
// The program's internal name, which the system sees in three places: the
// leaf of its settings key, the name of the mutex that keeps to one preview,
// and the caption of the prompt that removes the settings. A macro, so that
// the settings key is one literal made at compile time.
#define PORTENA_INTERNAL_NAME "RIDOZORODARE11"
