#pragma once

// Shows the hourglass (wait cursor) for as long as the object lives; nests.
class HourGlass
{
public:
    HourGlass();
    ~HourGlass();
    HourGlass(const HourGlass &) = delete;
    HourGlass &operator=(const HourGlass &) = delete;
};
