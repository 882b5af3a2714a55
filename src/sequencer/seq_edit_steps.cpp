/*
 * Computes the copy lists for inserting and deleting a step; insert_step and delete_step apply
 * them to a record in list order and then adjust the step count.
 */
#include "sequencer/seq_edit_steps.h"

#include <algorithm>

std::vector<StepMove> insert_step_moves(int n)
{
    std::vector<StepMove> moves;
    if (n < 1)
        return moves;
    // Copied from the top down so each step is read before it is overwritten: with
    // sequencer_joints 100, n = 98 gives {99,100} then {98,99}.
    for (int i = sequencer_joints - 1; i >= n; --i)
        moves.push_back({i, i + 1});
    return moves;
}

int steps_after_insert(int steps)
{
    return std::min(steps + 1, sequencer_joints);
}

std::vector<StepMove> delete_step_moves(int n)
{
    std::vector<StepMove> moves;
    if (n < 1)
        return moves;
    // Bottom-up for the same reason: n = 99 gives only {100, 99}.
    for (int i = n; i < sequencer_joints; ++i)
        moves.push_back({i + 1, i});
    return moves;
}

int steps_after_delete(int steps)
{
    // The count never drops below 1, so deleting from a one-step sequence keeps one step.
    return steps > 1 ? steps - 1 : steps;
}

void clear_deleted_step(seq_step_type &st)
{
    // The repair count, autostart, circle colour, input, scan identifier
    // and arrow width stay as they were.
    st.step_type = 0;
    st.step_name.clear();
    st.pgm = 0;
    st.RepairPgm = 0;
    st.keepPicture = false;
    st.Picture1.clear();
    st.picture2.clear();
    st.picture2text.clear();
    st.circle = false;
    st.circlesize = 30;
    st.circlex = 300;
    st.circley = 144;
    st.arrow = false;
    st.arrowstartx = 0;
    st.arrowstarty = 0;
    st.arrowendx = 300;
    st.arrowendy = 144;
    st.usepicture2 = false;
    st.check_bit = false;
    st.vacuum = false;
    st.check_pos = false;
    st.bit = 0;
    st.pos_xl = st.pos_yl = st.pos_xr = st.pos_yr = 0;
    st.pos_tol = 50;
}

void insert_step(seq_type &seq, int n)
{
    for (const StepMove &m : insert_step_moves(n))
        seq.step[m.to] = seq.step[m.from];
    seq.steps = steps_after_insert(seq.steps);
}

void delete_step(seq_type &seq, int n)
{
    for (const StepMove &m : delete_step_moves(n))
        seq.step[m.to] = seq.step[m.from];
    // For n equal to sequencer_joints no step moves, but the last step is still cleared; an n
    // outside 1..sequencer_joints clears nothing.
    if (n >= 1 && n <= sequencer_joints)
        clear_deleted_step(seq.step[sequencer_joints]);
    seq.steps = steps_after_delete(seq.steps);
}
