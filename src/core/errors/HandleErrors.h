#pragma once

#include "core/errors/GereErreur.h"

#include <QString>

#include <type_traits>
#include <utility>

// The boundary of one Qt event handler: runs the handler's body and hands
// whatever it throws to GereErreur under the handler's tag, so that no
// exception crosses into Qt. The tag is a text, or a callable read only when
// an error comes (a window's title may change on the way). True when the
// body ran through.
template <class Tag, class Body>
bool handleErrors(Tag&& tag, Body&& body)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        if constexpr (std::is_invocable_v<Tag>)
            GereErreur(tag());
        else
            GereErreur(QString(tag));
        return false;
    }
}
