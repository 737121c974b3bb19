#pragma once

// Material presets; the paintable ones carry "_SecondaryColor" (painted through it).
enum class Look {
    Wood,
    Stone,
    Metal,
    DarkMetal,
    Glass,
    Gold,
    Rubber,
    Paint,     // paintable, palette white
    PaintGray, // paintable, dark stone gray
    Lamp,      // emissive lamp glass (switched by its device)
    Screen,
    Board,     // plain white board (sign backgrounds)
    Marker,    // connection point markers
    Ghost,     // see-through block that nothing collides with
    Yellow,
    Water,
    Flame,
    Panel,     // glowing side panels (second material of hover panels)
};
