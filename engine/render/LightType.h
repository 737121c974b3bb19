/*
 * Names the kinds of light: spot, directional and point.
 */
#pragma once

enum class LightType { Spot, Directional, Point };
