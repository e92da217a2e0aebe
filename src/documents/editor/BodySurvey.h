#pragma once

namespace body {

// The quantity survey object the body keeps for the surveys of its lines;
// the survey layer makes it.
class BodySurvey {
public:
    virtual ~BodySurvey() = default;
    virtual void InitFormules(bool initLoc, bool initGlob) = 0;
};

} // namespace body
