#pragma once
// Inserting and deleting steps in the editor. Every part of a step (its
// record, pictures, text and boxes) moves the same way, so the moves are
// computed once here and the window applies them to each part in order.
#include "sequencer/seq_model.h"

#include <vector>

// Step `from`'s content is copied over step `to`.
struct StepMove {
    int from;
    int to;
    bool operator==(const StepMove &) const = default;
};

// Insert before step n: steps n to 99 move one up, from the top down, so
// the old step 100 is lost and step n stays as it was (the new step n is a
// copy of the old one). Nothing moves when n is 100 or out of range.
std::vector<StepMove> insert_step_moves(int n);
int steps_after_insert(int steps);

// Delete step n: steps n + 1 to 100 move one down; step 100 is then
// cleared (clear_deleted_step and white pictures, no text).
std::vector<StepMove> delete_step_moves(int n);
int steps_after_delete(int steps);
void clear_deleted_step(seq_step_type &step);

// The same on the record alone.
void insert_step(seq_type &seq, int n);
void delete_step(seq_type &seq, int n);
