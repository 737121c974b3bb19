/*
 * Names the shadow choices of a light: none, hard or soft.
 */
#pragma once

enum class LightShadows { None, Hard, Soft };
