#pragma once

// Small game-state files shared by the tests of the game-state file.
namespace state_test {

// The default file: root named apart from anything the code could make up.
inline const char* const kDefaultFile = R"(<?xml version="1.0"?>
<AqnState version="1">
    <Profiles/>
    <ActivePlayer name=""/>
    <Options fullscreen="false" raitingDisabled="false" newGameIsStarted="false" showSubscribe="true"
        subscribeShowsCounter="0" bannerNumber="0" ratingIsShowed="0" raitingTimer="0" environment="70"
        sound="60" music="50" customCursor="1" dev="false" saveStat="false" autoChangeDif="false"
        numberISplash="0" oldNumOfChests="5" showNewChestBage="false"/>
    <HiScores/>
    <LoadScreenData callsNumber="950"/>
    <ScreensaverOptions ssEnable="true" timeMode="RealTime" rainMode="Sometimes" musicVolume="46"
        environmentVolume="80">
        <Backgrounds>
            <Background enabled="true"/><Background enabled="false"/><Background enabled="false"/>
            <Background enabled="false"/><Background enabled="false"/><Background enabled="false"/>
            <Background enabled="false"/>
        </Backgrounds>
    </ScreensaverOptions>
</AqnState>
)";

// A user file that uses every section.
inline const char* const kFullUserFile = R"(<?xml version="1.0"?>
<!-- kept by every save -->
<AqnState version="1" build="7">
    <Profiles>
        <Player name="Ann" lives="2" score="900" uid="11" stage="3" currentGameType="Map">
            <Bonuses globalUsesBomb="1" globalUsesFlash="2" globalUsesSwaper="3" globalUsesTime="4"
                globalUsesAmulet="5">
                <Bonus number="0" count="4"/><Bonus number="1" count="3"/>
                <Bonus number="2" count="2"/><Bonus number="3" count="1"/>
            </Bonuses>
            <Hints isArtefactSwapped="1"><Hint name="FirstTip"/></Hints>
        </Player>
        <Player name="Bo" score="50" uid="12"/>
    </Profiles>
    <ActivePlayer name="Bo"/>
    <Options fullscreen="true" raitingDisabled="true" newGameIsStarted="true" showSubscribe="false"
        subscribeShowsCounter="3" bannerNumber="2" ratingIsShowed="1" raitingTimer="42" environment="11"
        sound="22" music="33" customCursor="0" dev="true" saveStat="false" autoChangeDif="true"
        numberISplash="4" oldNumOfChests="9" showNewChestBage="true"/>
    <HiScores>
        <HiScoresElem name="Ann" score="900" uid="11" cycle="1" stage="3" round="2"/>
        <Entry name="Bo" score="50" uid="12" cycle="2"/>
    </HiScores>
    <LoadScreenData callsNumber="321"/>
    <ScreensaverOptions ssEnable="false" timeMode="FastTime" rainMode="Always" musicVolume="10"
        environmentVolume="20">
        <Backgrounds>
            <Background enabled="false"/><Background enabled="true"/><Background enabled="true"/>
            <Background enabled="false"/><Background enabled="true"/><Background enabled="false"/>
            <Background enabled="true"/>
        </Backgrounds>
    </ScreensaverOptions>
    <Pricing>
        <Store>
            <Price regular="10"/><Price regular="20"/><Price regular="30"/><Price regular="40"/>
            <Price regular="50"/><Price regular="60"/><Price regular="70"/><Price regular="80"/>
            <Price regular="90"/><Price regular="100"/>
        </Store>
        <Treasure><Price/><Price/><Price/><Price/><Price/><Price/></Treasure>
    </Pricing>
    <klvItem url="https://example.org/more"/>
</AqnState>
)";

} // namespace state_test
