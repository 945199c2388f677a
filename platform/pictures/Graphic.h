#pragma once

// The picture kinds a picture file may hold. Every reader checks sizes, offsets and counts against
// the bytes it was given before it allocates anything, and reports a bad file with an exception
// carrying the platform's message (see Exceptions.h).
class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};
