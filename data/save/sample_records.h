#pragma once

class DataSaveManager;

// Fills every loaded record with what a player some weeks in would have: a few dozen
// items, two months of daily counts, a season pass half done, a full race, tasks and
// homes. Each record it touches starts over, so filling twice gives the same records.
// For the crash drill and the benchmarks, so both write records of a real size.
void FillSampleRecords(DataSaveManager& manager);
