#pragma once

namespace printing {

// The saved list view a print starts from: its field ParamNum holds the
// default layout of the view's prints in place of the workstation's one.
class ViewRecord {
public:
    virtual ~ViewRecord() = default;
    virtual int ParamNum() const = 0;
    // 0 leaves the view without a layout of its own.
    virtual void setParamNum(int number) = 0;
};

} // namespace printing
