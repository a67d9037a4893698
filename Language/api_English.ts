<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>zq::ApiSwitch</name>
    <message>
        <source>Automation API</source>
        <translation>Automation API</translation>
    </message>
    <message>
        <source>Lets button panels and show control drive the processor (on this PC only)</source>
        <translation>Lets button panels and show control drive the processor (on this PC only)</translation>
    </message>
    <message>
        <source>Not serving: %1</source>
        <translation>Not serving: %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n client(s)</source>
        <translation>
            <numerusform>%1 · %n client</numerusform>
            <numerusform>%1 · %n clients</numerusform>
        </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Copy token</source>
        <translation>Copy token</translation>
    </message>
    <message>
        <source>Copies the token that button panels and scripts need to connect (kept in %1)</source>
        <translation>Copies the token that button panels and scripts need to connect (kept in %1)</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n client(s) · no token: any program or user of this PC may drive the processors</source>
        <translation>
            <numerusform>%1 · %n client(s) · no token: any program or user of this PC may drive the processors</numerusform>
            <numerusform>%1 · %n client(s) · no token: any program or user of this PC may drive the processors</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zq::api::ApiRequests</name>
    <message>
        <source>Freeze</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>Test Pattern</source>
        <translation>Test Pattern</translation>
    </message>
    <message>
        <source>Layer On/Off</source>
        <translation>Layer On/Off</translation>
    </message>
    <message>
        <source>Layer Position</source>
        <translation>Layer Position</translation>
    </message>
    <message>
        <source>Layer Input</source>
        <translation>Layer Input</translation>
    </message>
    <message>
        <source>Fade Duration</source>
        <translation>Fade Duration</translation>
    </message>
    <message>
        <source>Cut Take</source>
        <translation>Cut Take</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>Take</translation>
    </message>
    <message>
        <source>Load Preset</source>
        <translation>Load Preset</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>Save Preset</translation>
    </message>
    <message>
        <source>Group Take</source>
        <translation>Group Take</translation>
    </message>
    <message>
        <source>Group Load Preset</source>
        <translation>Group Load Preset</translation>
    </message>
    <message>
        <source>Output Window</source>
        <translation>Output Window</translation>
    </message>
    <message>
        <source>Layer Picture</source>
        <translation>Layer Picture</translation>
    </message>
    <message>
        <source>Send Data To Destination</source>
        <translation>Send Data To Destination</translation>
    </message>
</context>
</TS>
