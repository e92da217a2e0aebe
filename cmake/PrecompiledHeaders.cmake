# Precompiled headers, one per kind of target: window-free modules, window
# modules, and the tests of each. Each kind compiles its headers once and
# every target of that kind reuses the result; with GCC this pays only with
# few compilers at once, so the Makefile chooses (PCH). The lists hold library
# headers only, taken from what most units of the kind include
# (bench/headers.py measures it): a header of ours in them would rebuild
# everything when it changes.
option(PRECOMPILED_HEADERS "Reuse one precompiled header per kind of target" ON)

# Those that at least a tenth of a kind's units include.
set(PCH_CORE
  <QString> <QVariant> <QByteArray> <QList> <QStringList> <QVariantList> <QChar>
  <QVector> <QDate> <QtGlobal> <QHash> <QVariantMap> <QDateTime> <QFile> <QRect>)
set(PCH_WIDGETS ${PCH_CORE}
  <QWidget> <QPointer> <QPixmap> <QPushButton> <QPoint> <QLineEdit> <QLabel>
  <QKeyEvent> <Qt> <QVBoxLayout> <QHBoxLayout> <QCloseEvent> <QApplication>
  <QPair> <QGridLayout> <QDialog> <QSet> <QFontMetrics> <QMap> <QSize> <QObject>
  <QStringView> <QFont> <QListWidget> <QPainter> <QImage> <set>)
set(PCH_TESTS_CORE ${PCH_CORE}
  <gtest/gtest.h> <QTemporaryDir> <QDir> <QPoint> <QByteArrayView>)
set(PCH_TESTS_WIDGETS ${PCH_WIDGETS}
  <gtest/gtest.h> <QTemporaryDir> <QToolButton> <QCheckBox> <QTimer>
  <QCoreApplication> <QComboBox> <QStyle> <QRadioButton> <QStyleOptionComboBox>
  <QStyleOptionButton> <QTextDocument> <QColor> <QRectF> <QDir> <QPen>
  <QFontMetricsF> <QRawFont> <QLineF> <QBrush> <QProcess> <QStandardPaths>
  <QPlainTextEdit> <QScrollBar> <QMetaType> <QTreeWidget> <QByteArrayView>)

# The holders: a library per kind that compiles nothing but its header.
# The libraries they link give the header its include paths and macros,
# which must be those of the targets reusing it.
function(add_pch_holder name)
  cmake_parse_arguments(H "" "" "HEADERS;LINKS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// holds the precompiled header of its kind\n")
  add_library(${name} STATIC ${source})
  target_link_libraries(${name} PRIVATE ${H_LINKS})
  target_precompile_headers(${name} PRIVATE ${H_HEADERS})
endfunction()

if(PRECOMPILED_HEADERS)
  add_pch_holder(pch_core HEADERS ${PCH_CORE} LINKS Qt6::Core)
  add_pch_holder(pch_widgets HEADERS ${PCH_WIDGETS} LINKS Qt6::Widgets)
  add_pch_holder(pch_tests_core HEADERS ${PCH_TESTS_CORE} LINKS Qt6::Core GTest::gtest)
  # Not Qt Test, although most window tests include it: it defines each
  # target's own folder as a macro, which no shared header can match.
  add_pch_holder(pch_tests_widgets HEADERS ${PCH_TESTS_WIDGETS} LINKS Qt6::Widgets GTest::gtest)
endif()

# use_precompiled_headers(<target> <holder kind> [windows]): the target
# reuses the header of its kind: "pch" for modules and benchmarks, whose
# window modules are looked for once every folder is added, "pch_tests" for
# tests, which know it already.
function(use_precompiled_headers target holder)
  if(NOT PRECOMPILED_HEADERS)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY PCH_TARGETS "${target}:${holder}:${ARGN}")
endfunction()

function(apply_precompiled_headers)
  get_property(entries GLOBAL PROPERTY PCH_TARGETS)
  foreach(entry IN LISTS entries)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 1 holder)
    list(LENGTH entry n)
    if(n GREATER 2)
      list(GET entry 2 windows)
    endif()
    if(windows STREQUAL "")
      # The compiler refuses a header made with a Qt module's macro that the
      # target lacks: only targets reaching Widgets take the widget header.
      set(WINDOW_QT_MODULES Qt6::Widgets)
      get_target_property(links ${target} LINK_LIBRARIES)
      reaches_window_modules(windows ${links})
    endif()
    if(windows)
      set(holder ${holder}_widgets)
    else()
      set(holder ${holder}_core)
    endif()
    set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ${holder})
    set(windows "")
  endforeach()
endfunction()
