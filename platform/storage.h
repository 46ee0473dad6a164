#pragma once
// The files the game keeps, one unit each:
//   platform/file_read.h        reading a regular file whole, with a size limit
//   platform/atomic_write.h     writing a file so that it is always whole
//   platform/ini_file.h         the settings INI file (its text: ini_text.h)
//   platform/high_scores.h      the high-score table (its text: high_score_text.h)
//   platform/data_folder.h      where they live
// Including this header brings them all.

#include "platform/atomic_write.h"
#include "platform/data_folder.h"
#include "platform/file_read.h"
#include "platform/high_scores.h"
#include "platform/ini_file.h"
