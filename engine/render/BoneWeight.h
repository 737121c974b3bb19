#pragma once

// Up to four bones influencing one vertex. Weights should sum to 1; BakeMesh normalises them when
// they do not (and leaves a vertex with all-zero weights where it is).
struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0.0f, weight1 = 0.0f, weight2 = 0.0f, weight3 = 0.0f;
};
