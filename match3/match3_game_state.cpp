/*
 * Passes each call of the rules' game-state interface unchanged to the same-named accessor of a
 * GameInfo that it holds by reference and does not own.
 */
#include "match3/match3_game_state.h"

#include "state/game_info.h"

void PlayerMatch3State::AddNumMatches(int n)
{
    m_info.AddNumMatches(n);
}

void PlayerMatch3State::AddSuperMatch()
{
    m_info.AddSuperMatch();
}

void PlayerMatch3State::setScore(int score)
{
    m_info.setScore(score);
}

void PlayerMatch3State::AddTiles(int n)
{
    m_info.AddTiles(n);
}

void PlayerMatch3State::AddLocalTiles(int n)
{
    m_info.AddLocalTiles(n);
}

int PlayerMatch3State::getBonusQirCount(int kind) const
{
    return m_info.getBonusQirCount(kind);
}

int PlayerMatch3State::GetActivePlayerCoins() const
{
    return m_info.GetActivePlayerCoins();
}
