#pragma once

/// Whether a query hits trigger colliders. UseGlobal follows Physics::queriesHitTriggers (on by default).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };
