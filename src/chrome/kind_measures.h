#pragma once

// The catalogue's measures as plain rows, read once from the shared figures
// (which compute and keep them on first use). Plain so that code built with
// other standard-library settings, such as the checked sort test, can read
// them without sharing a container type.

#include <cstddef>
#include <span>

namespace tavrik {

struct KindMeasureRow {
    int caseIndex = 0;
    int edges = 0;
    int variantCount = 1;
    double angle = 0;                 // smallest interior angle, degrees
    const double* angles = nullptr;   // corner angles of one rotational period, degrees
    std::size_t angleCount = 0;
    int concave = 0;                  // reflex corners of the whole outline
    double area = 0;
    double minimumDistance = 0;       // smallest distance between two vertices
    int axisCount = 0;                // mirror axes
};

// One row per kind of the catalogue (333, multi excluded), in case order.
// Made on first use and kept; the angle pointers point into the figures.
std::span<const KindMeasureRow> catalogueMeasureRows();

}  // namespace tavrik
