<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CliText</name>
    <message numerus="yes">
        <source>%1: Load would replace or keep %n line(s)</source>
        <translation>
            <numerusform>%1: Load would replace or keep %n line</numerusform>
            <numerusform>%1: Load would replace or keep %n lines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n servo(s) failed</source>
        <translation>
            <numerusform>%1 of %n servo failed</numerusform>
            <numerusform>%1 of %n servos failed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n servo(s): %1 programmed, %2 verified, %3 failed
</source>
        <translation>
            <numerusform>%n servo: %1 programmed, %2 verified, %3 failed
</numerusform>
            <numerusform>%n servos: %1 programmed, %2 verified, %3 failed
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n servo(s): %1 programmed, %2 failed
</source>
        <translation>
            <numerusform>%n servo: %1 programmed, %2 failed
</numerusform>
            <numerusform>%n servos: %1 programmed, %2 failed
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>sending %n byte(s)</source>
        <translation>
            <numerusform>sending %n byte</numerusform>
            <numerusform>sending %n bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>waiting up to %1 ms for %n byte(s)</source>
        <translation>
            <numerusform>waiting up to %1 ms for %n byte</numerusform>
            <numerusform>waiting up to %1 ms for %n bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>received %1 of %n byte(s) in %2 ms</source>
        <translation>
            <numerusform>received %1 of %n byte in %2 ms</numerusform>
            <numerusform>received %1 of %n bytes in %2 ms</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>stopped before the next servo, after %n servo(s): %1 programmed, %2 failed</source>
        <translation>
            <numerusform>stopped before the next servo, after %n servo: %1 programmed, %2 failed</numerusform>
            <numerusform>stopped before the next servo, after %n servos: %1 programmed, %2 failed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>stopped during servo %1: %n servo(s) programmed, %2 failed or not finished</source>
        <translation>
            <numerusform>stopped during servo %1: %n servo programmed, %2 failed or not finished</numerusform>
            <numerusform>stopped during servo %1: %n servos programmed, %2 failed or not finished</numerusform>
        </translation>
    </message>
</context>
</TS>
