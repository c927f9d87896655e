/*
 * Registers with ShellPages a factory that makes a PrjMainFrameImpl under the given parent.
 */
#include "ProjectPage.h"

#include "ProjectFrame/PrjMainFrameImpl.h"
#include "ShellPages.h"

void registerProjectPage()
{
    ShellPages::setProjectPage([](QWidget* parent) { return new PrjMainFrameImpl(parent); });
}
